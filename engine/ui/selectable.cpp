/*
 * Keeps the interaction state of a widget, finds the neighbour a navigation move should select,
 * and fades a graphic's tint to match the state. Pointer handlers only set flags or the selection;
 * updateVisual later reads them through currentState and picks the colour. OnMove asks one of the
 * four directional finders, which follow a set link in Explicit mode and otherwise search the
 * selectables listed by the UiSystem. Enabling adds the widget to that list and disabling removes
 * it.
 */
#include "engine/ui/selectable.hpp"

#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_system.hpp"

#include <algorithm>

namespace eng::ui {

ENG_REGISTER(Selectable)

float alongAxis(MoveDirection d, int axis) {
    if (axis == 0) return d == MoveDirection::Left ? -1.f : d == MoveDirection::Right ? 1.f : 0.f;
    return d == MoveDirection::Down ? -1.f : d == MoveDirection::Up ? 1.f : 0.f;
}

Navigation Selectable::navigation() const {
    return {NavigationMode(navigationMode),
            wrapAround,
            selectOnUp.get(),
            selectOnDown.get(),
            selectOnLeft.get(),
            selectOnRight.get()};
}

void Selectable::setNavigation(const Navigation& n) {
    navigationMode = int(n.mode);
    wrapAround = n.wrapAround;
    selectOnUp = n.selectOnUp;
    selectOnDown = n.selectOnDown;
    selectOnLeft = n.selectOnLeft;
    selectOnRight = n.selectOnRight;
}

bool Selectable::hasSelection() const {
    EventSystem* es = EventSystem::current();
    return es && es->currentSelectedGameObject() == &gameObject();
}

// The first match wins: a held press shows over the selection, and the selection over hovering. A
// widget that is not interactable shows as disabled whatever its flags say.
SelectionState Selectable::currentState() const {
    if (!interactable) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection()) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::transitionGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return get<Graphic>();
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->setSelectedGameObject(&gameObject());
}

Selectable* Selectable::explicitTarget(const Ref<Selectable>& link) const {
    Selectable* s = link.get();
    // A link is followed to any active, enabled selectable, interactable or not.
    return s && s->isActiveAndEnabled() ? s : nullptr;
}

Selectable* Selectable::automatic(const Vec3& localDir, bool horizontal) const {
    NavigationMode m = NavigationMode(navigationMode);
    bool allowed = m == NavigationMode::Automatic ||
                   (horizontal ? m == NavigationMode::Horizontal : m == NavigationMode::Vertical);
    // Horizontal mode searches only left and right, Vertical only up and down, and None not at
    // all. Explicit mode is handled by the callers before they get here.
    if (!allowed) return nullptr;
    // The direction turns with the widget, so "up" on a rotated widget follows its own up axis.
    return findSelectable(transform().rotation() * localDir);
}

Selectable* Selectable::findSelectableOnUp() const {
    if (NavigationMode(navigationMode) == NavigationMode::Explicit)
        return explicitTarget(selectOnUp);
    return automatic({0, 1, 0}, false);
}
Selectable* Selectable::findSelectableOnDown() const {
    if (NavigationMode(navigationMode) == NavigationMode::Explicit)
        return explicitTarget(selectOnDown);
    return automatic({0, -1, 0}, false);
}
Selectable* Selectable::findSelectableOnLeft() const {
    if (NavigationMode(navigationMode) == NavigationMode::Explicit)
        return explicitTarget(selectOnLeft);
    return automatic({-1, 0, 0}, true);
}
Selectable* Selectable::findSelectableOnRight() const {
    if (NavigationMode(navigationMode) == NavigationMode::Explicit)
        return explicitTarget(selectOnRight);
    return automatic({1, 0, 0}, true);
}

namespace {
/// The point where a ray from the centre in `dir` leaves the rectangle (local space).
Vec2 edgePoint(const Rect& r, Vec2 dir) {
    // A zero direction would divide by zero below.
    if (dir == Vec2(0)) return r.center();
    // Scaling the larger component to 1 puts the point on the border: (2, 1) becomes (1, 0.5),
    // which is on the right edge, a quarter of the height above the centre.
    dir /= std::max(std::abs(dir.x), std::abs(dir.y));
    return r.center() + r.size * 0.5f * dir;
}
Vec3 centreOf(const Selectable& s) {
    RectTransform* rt = s.get<RectTransform>();
    Vec2 c = rt ? rt->rect().center() : Vec2(0);
    return s.transform().transformPoint({c, 0});
}
} // namespace

Selectable* Selectable::findSelectable(const Vec3& worldDir) const {
    UiSystem* ui = UiSystem::current();
    if (!ui) return nullptr;
    Vec3 dir = math::normalize(worldDir);
    // The rectangle is in local space, so the world direction is turned back before the edge point
    // is taken.
    Vec3 localDir = glm::inverse(transform().rotation()) * dir;
    RectTransform* rt = get<RectTransform>();
    Vec3 from =
        transform().transformPoint({rt ? edgePoint(rt->rect(), Vec2(localDir)) : Vec2(0), 0});
    Selectable* best = nullptr;
    Selectable* farthest = nullptr;
    float bestScore = 0, farScore = 0;
    for (Selectable* s : ui->selectables()) {
        // Unlike an explicit link, a search passes over widgets that are not interactable, and
        // those whose own mode is None.
        if (s == this || !s->interactable || !s->isActiveAndEnabled() ||
            NavigationMode(s->navigationMode) == NavigationMode::None)
            continue;
        Vec3 v = centreOf(*s) - from;
        float dot = glm::dot(dir, v);
        if (dot > 0) {
            // This is the cosine of the angle divided by the distance, so near and straight ahead
            // both count. Straight ahead at 100 units scores 0.01; at 200 units, or at 100 units
            // but 60 degrees off, it scores 0.005. On a tie the earlier one in the list stays.
            float score = dot / std::max(1e-6f, glm::dot(v, v));
            if (score > bestScore) bestScore = score, best = s;
        } else if (wrapAround && -dot > farScore) {
            // Remembers the widget farthest behind, to wrap round to: moving right from the end of
            // a row reaches its left end.
            farScore = -dot, farthest = s;
        }
    }
    // Wrapping is only a fallback; anything ahead wins over it.
    return best ? best : (wrapAround ? farthest : nullptr);
}

Color Selectable::colorFor(SelectionState s) const {
    Color c = normalColor;
    switch (s) {
    case SelectionState::Highlighted:
        c = highlightedColor;
        break;
    case SelectionState::Pressed:
        c = pressedColor;
        break;
    case SelectionState::Selected:
        c = selectedColor;
        break;
    case SelectionState::Disabled:
        c = disabledColor;
        break;
    default:
        break;
    }
    // A multiplier above 1 brightens up to full and no further. Alpha is scaled too.
    return {std::min(1.f, c.r * colorMultiplier), std::min(1.f, c.g * colorMultiplier),
            std::min(1.f, c.b * colorMultiplier), std::min(1.f, c.a * colorMultiplier)};
}

void Selectable::updateVisual(float realDt) {
    Graphic* g = transitionGraphic();
    if (!g || Transition(transition) != Transition::ColorTint) return;
    Color target = colorFor(currentState());
    // The first update after enabling jumps straight to the state's colour instead of fading from
    // an old tint. A fade time of zero also lands here, which keeps it out of the division below.
    if (!tintKnown_ || fadeDuration <= 0) {
        tint_ = target;
        tintKnown_ = true;
    } else {
        // Each step covers a share of what is left, not of the whole way: with a fade of 0.1 s, a
        // frame of 0.025 s closes a quarter of the gap. The fade therefore slows towards its end.
        tint_ = Color::lerp(tint_, target, std::min(1.f, realDt / fadeDuration));
        float d = std::abs(tint_.r - target.r) + std::abs(tint_.g - target.g) +
                  std::abs(tint_.b - target.b) + std::abs(tint_.a - target.a);
        // Ends the slowing approach once the four channel differences add up to almost nothing.
        if (d < 0.004f) tint_ = target;
    }
    g->setTint(tint_);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}
void Selectable::OnPointerDown(PointerEventData&) {
    // With navigation None a press does not take the selection, but still counts as pressed.
    if (interactable && NavigationMode(navigationMode) != NavigationMode::None) Select();
    pointerDown_ = true;
}
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
}
void Selectable::OnSelect(BaseEventData&) {}
void Selectable::OnDeselect(BaseEventData&) {}

void Selectable::OnMove(AxisEventData& e) {
    Selectable* to = nullptr;
    switch (e.moveDir) {
    case MoveDirection::Up:
        to = findSelectableOnUp();
        break;
    case MoveDirection::Down:
        to = findSelectableOnDown();
        break;
    case MoveDirection::Left:
        to = findSelectableOnLeft();
        break;
    case MoveDirection::Right:
        to = findSelectableOnRight();
        break;
    default:
        break;
    }
    if (to) {
        to->Select();
        // Marked used only when a target was found; otherwise the event is left as it came.
        e.used = true;
    }
}

void Selectable::OnEnable() {
    if (UiSystem* ui = UiSystem::current()) ui->add(*this);
    tintKnown_ = false;
}

void Selectable::OnDisable() {
    if (UiSystem* ui = UiSystem::current()) ui->remove(*this);
    // Without this, a widget disabled under a held pointer would come back highlighted or pressed.
    pointerInside_ = pointerDown_ = false;
}

} // namespace eng::ui
