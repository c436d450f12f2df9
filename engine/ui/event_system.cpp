/*
 * Keeps the selected object and turns each frame's input into handler calls. process() advances
 * the clock, sends navigation to the selection, then handles each pointer: raycast, hover, press,
 * drag, release and scroll, in that order. Pointers missing from the input are wound up last. A
 * pointer's targets are held between frames in references; load() copies them into the event
 * data's raw pointers and store() writes them back, so the steps in between work on the event
 * data. On-screen sticks and buttons run alongside through a separate reference.
 */
#include "engine/ui/event_system.hpp"

#include "engine/core/log.hpp"
#include "engine/input/on_screen_button.hpp"
#include "engine/input/on_screen_stick.hpp"
#include "engine/ui/ui_system.hpp"

#include <algorithm>

namespace eng::ui {

ENG_REGISTER(EventSystem)

// ---- EventSystem ----------------------------------------------------------------------------

EventSystem* EventSystem::current() {
    UiSystem* ui = UiSystem::current();
    return ui ? ui->eventSystem() : nullptr;
}

void EventSystem::setSelectedGameObject(GameObject* obj) {
    // Handlers called below may try to change the selection again; that nested request is dropped,
    // so the outer change finishes with matching deselect and select calls.
    if (selecting_) {
        Log::warning("event system: selection changed while a selection was being made");
        return;
    }
    if (obj == selected_.get()) return;
    selecting_ = true;
    BaseEventData e;
    e.eventSystem = this;
    GameObject* old = selected_.get();
    execute<DeselectHandler>(old, [&](DeselectHandler& h) { h.OnDeselect(e); });
    selected_ = obj;
    execute<SelectHandler>(obj, [&](SelectHandler& h) { h.OnSelect(e); });
    selecting_ = false;
}

std::vector<RaycastHit> EventSystem::raycastAll(const Vec2& screenPoint) const {
    UiSystem* ui = UiSystem::current();
    return ui ? ui->raycastAll(screenPoint) : std::vector<RaycastHit>{};
}

bool EventSystem::isPointerOverGameObject(int pointerId) const {
    UiSystem* ui = UiSystem::current();
    // Answers from the pointer's last processed raycast, not a new one; an id with no state counts
    // as over nothing.
    const PointerEventData* p = ui ? ui->inputModule().pointer(pointerId) : nullptr;
    return p && p->current.gameObject;
}

void EventSystem::Start() {
    if (GameObject* first = firstSelected.get()) setSelectedGameObject(first);
}

void EventSystem::OnEnable() {
    if (UiSystem* ui = UiSystem::current()) ui->add(*this);
}

void EventSystem::OnDisable() {
    if (UiSystem* ui = UiSystem::current()) ui->remove(*this);
}

// ---- InputModule ----------------------------------------------------------------------------

namespace {

MoveDirection directionOf(const Vec2& m) {
    constexpr float Dead = 0.5f;
    // The stronger axis wins and a tie goes sideways: (0.7, 0.7) gives Right, (0.3, -0.8) gives
    // Down. A value of exactly 0.5 is still in the dead zone.
    if (std::abs(m.x) >= std::abs(m.y)) {
        if (m.x > Dead) return MoveDirection::Right;
        if (m.x < -Dead) return MoveDirection::Left;
    }
    if (m.y > Dead) return MoveDirection::Up;
    if (m.y < -Dead) return MoveDirection::Down;
    return MoveDirection::None;
}

/// The nearest object that holds both, or null.
GameObject* commonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    // Climbs from a and checks each step against b's whole chain, so the first match is the
    // nearest; it can be a or b itself.
    for (Transform* x = &a->transform(); x; x = x->parent())
        for (Transform* y = &b->transform(); y; y = y->parent())
            if (x == y) return &x->gameObject();
    return nullptr;
}

/// The object with an enabled on-screen control at or above `obj`, or null.
GameObject* onScreenControlAt(GameObject* obj) {
    for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (dynamic_cast<OnScreenControl*>(c.get()) && c->isActiveAndEnabled())
                return &t->gameObject();
    return nullptr;
}

template <typename T, typename F> void eachEnabled(GameObject* obj, F&& fn) {
    if (!obj) return;
    for (T* t : obj->getAll<T>())
        if (t->isActiveAndEnabled()) fn(*t);
}

constexpr double FirstRepeat = 0.5, Repeat = 0.1; // real seconds

} // namespace

const PointerEventData* InputModule::pointer(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

// Forgets pointers without sending exit or up calls. With lastDir_ cleared, a direction still held
// counts as new and sends a move at once.
void InputModule::reset() {
    pointers_.clear();
    lastDir_ = MoveDirection::None;
}

void InputModule::process(const UiInput& in, EventSystem& es, UiSystem& ui) {
    clock_ += in.realDt;
    if (es.sendNavigationEvents) navigate(in, es);
    for (const PointerInput& p : in.pointers)
        processPointer(p, in, es, ui);
    // Pointers that went away (the mouse while the cursor is locked) leave what they were on.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool seen = std::any_of(in.pointers.begin(), in.pointers.end(),
                                [&](const PointerInput& p) { return p.id == it->first; });
        if (seen) {
            ++it;
            continue;
        }
        PointerState& s = it->second;
        load(s);
        // With nothing under the pointer and no click allowed, release() can still send the up and
        // end-drag calls but cannot click.
        s.data.current = {};
        s.data.eligibleForClick = false;
        if (s.data.pointerPress || s.data.pointerDrag) release(s);
        releaseOnScreen(s);
        hover(s, nullptr);
        it = pointers_.erase(it);
    }
}

void InputModule::navigate(const UiInput& in, EventSystem& es) {
    MoveDirection dir = directionOf(in.move);
    bool send = false;
    if (dir == MoveDirection::None) {
        lastDir_ = dir;
    } else if (dir != lastDir_) {
        send = true;
        lastDir_ = dir;
        // A direction held from 2.0 s sends at 2.0, then at 2.5, 2.6 and so on. The next time
        // counts from the current clock, so a long frame sends one move and does not catch up.
        nextMove_ = clock_ + FirstRepeat;
    } else if (clock_ >= nextMove_ - 1e-9) {
        send = true;
        nextMove_ = clock_ + Repeat;
    }
    if (send) {
        AxisEventData e;
        e.eventSystem = &es;
        e.moveDir = dir;
        e.moveVector = in.move;
        execute<MoveHandler>(es.currentSelectedGameObject(), [&](MoveHandler& h) { h.OnMove(e); });
    }
    BaseEventData e;
    e.eventSystem = &es;
    if (in.submit)
        execute<SubmitHandler>(es.currentSelectedGameObject(),
                               [&](SubmitHandler& h) { h.OnSubmit(e); });
    if (in.cancel)
        execute<CancelHandler>(es.currentSelectedGameObject(),
                               [&](CancelHandler& h) { h.OnCancel(e); });
}

void InputModule::load(PointerState& s) {
    s.data.pointerEnter = s.enter.get();
    s.data.pointerPress = s.press.get();
    s.data.rawPointerPress = s.rawPress.get();
    s.data.pointerDrag = s.drag.get();
}

void InputModule::store(PointerState& s) {
    s.enter = s.data.pointerEnter;
    s.press = s.data.pointerPress;
    s.rawPress = s.data.rawPointerPress;
    s.drag = s.data.pointerDrag;
}

void InputModule::processPointer(const PointerInput& p, const UiInput& in, EventSystem& es,
                                 UiSystem& ui) {
    PointerState& s = pointers_[p.id];
    load(s);
    PointerEventData& d = s.data;
    d.eventSystem = &es;
    d.pointerId = p.id;
    // Must come before position is overwritten. A pointer seen for the first time has no earlier
    // position, so its delta is zero rather than a false jump.
    d.delta = s.known ? p.position - d.position : Vec2(0);
    d.position = p.position;
    d.scrollDelta = p.id == PointerInput::MouseId ? in.scroll : Vec2(0);
    s.known = true;
    auto hits = ui.raycastAll(p.position);
    d.current = hits.empty() ? RaycastHit{} : hits.front();
    GameObject* over = d.current.gameObject;

    // Hover runs first so that enter comes before down. Drag runs before release, so movement in
    // the final frame reaches the drag target before the drop and end-drag calls.
    hover(s, over);
    if (p.pressed) press(s, es);
    if (p.pressed) pressOnScreen(s);
    if (p.held || p.released) drag(s, es, p.pressed);
    if (p.held && !p.pressed && d.delta != Vec2(0))
        eachEnabled<OnScreenStick>(s.onScreen.get(),
                                   [&](OnScreenStick& k) { k.OnDrag(d.position); });
    if (p.released) release(s);
    if (p.released) releaseOnScreen(s);
    if (d.scrollDelta != Vec2(0))
        execute<ScrollHandler>(handlerInParents<ScrollHandler>(over),
                               [&](ScrollHandler& h) { h.OnScroll(d); });
    if (p.released && p.id != PointerInput::MouseId) {
        hover(s, nullptr); // a lifted finger hovers nothing
        pointers_.erase(p.id);
        // s and d refer to the erased state, so nothing may touch them after this, store()
        // included.
        return;
    }
    store(s);
}

void InputModule::hover(PointerState& s, GameObject* now) {
    PointerEventData& d = s.data;
    GameObject* old = d.pointerEnter;
    if (old == now) return;
    // Objects holding both the old and new target get no calls: moving between siblings A and B
    // under P exits A and enters B, while P stays entered.
    GameObject* common = commonRoot(old, now);
    for (Transform* t = old ? &old->transform() : nullptr; t && &t->gameObject() != common;
         t = t->parent())
        execute<PointerExitHandler>(&t->gameObject(),
                                    [&](PointerExitHandler& h) { h.OnPointerExit(d); });
    d.pointerEnter = now;
    for (Transform* t = now ? &now->transform() : nullptr; t && &t->gameObject() != common;
         t = t->parent())
        execute<PointerEnterHandler>(&t->gameObject(),
                                     [&](PointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void InputModule::pressOnScreen(PointerState& s) {
    GameObject* obj = onScreenControlAt(s.data.current.gameObject);
    // Holds the control until release, so a finger that slides off a stick goes on driving it.
    s.onScreen = obj;
    Vec2 p = s.data.position;
    eachEnabled<OnScreenButton>(obj, [&](OnScreenButton& b) { b.OnPointerDown(p); });
    eachEnabled<OnScreenStick>(obj, [&](OnScreenStick& k) { k.OnPointerDown(p); });
}

void InputModule::releaseOnScreen(PointerState& s) {
    GameObject* obj = s.onScreen.get();
    s.onScreen = nullptr;
    Vec2 p = s.data.position;
    eachEnabled<OnScreenButton>(obj, [&](OnScreenButton& b) { b.OnPointerUp(p); });
    eachEnabled<OnScreenStick>(obj, [&](OnScreenStick& k) { k.OnPointerUp(p); });
}

void InputModule::press(PointerState& s, EventSystem& es) {
    PointerEventData& d = s.data;
    d.eligibleForClick = true;
    d.delta = Vec2(0);
    d.dragging = false;
    d.used = false;
    d.pressPosition = d.position;
    d.pressHit = d.current;
    GameObject* over = d.current.gameObject;
    // Pressing anything but the selection clears it; a selectable selects itself on down.
    if (handlerInParents<SelectHandler>(over) != es.currentSelectedGameObject())
        es.setSelectedGameObject(nullptr);
    GameObject* down = handlerInParents<PointerDownHandler>(over);
    execute<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(d); });
    // Down handlers take precedence. If a child handles down and only its parent handles click,
    // pointerPress is the child, which will not match the click target in release().
    d.pointerPress = down ? down : handlerInParents<PointerClickHandler>(over);
    d.rawPointerPress = over;
    d.clickCount = 0;
    d.pointerDrag = handlerInParents<DragHandler>(over);
    execute<InitializePotentialDragHandler>(
        d.pointerDrag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void InputModule::drag(PointerState& s, EventSystem& es, bool justPressed) {
    PointerEventData& d = s.data;
    if (!d.pointerDrag || justPressed) return;
    auto sendDrag = [&] {
        execute<DragHandler>(d.pointerDrag, [&](DragHandler& h) { h.OnDrag(d); });
    };
    if (d.dragging) {
        if (d.delta != Vec2(0)) sendDrag();
        return;
    }
    // Measured from the press, not per frame, so slow movement adds up. With a threshold of 10, an
    // offset of (6, 8) has length 10 and starts the drag.
    if (glm::length(d.position - d.pressPosition) < es.dragThreshold) return;
    execute<BeginDragHandler>(d.pointerDrag, [&](BeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
    d.eligibleForClick = false;
    // A press target other than the drag target, such as a button inside a dragged list, is
    // released early here and cleared so that release() does not send it a second up.
    if (d.pointerPress && d.pointerPress != d.pointerDrag) {
        execute<PointerUpHandler>(d.pointerPress, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
        d.pointerPress = nullptr;
    }
    sendDrag(); // in the same frame, at the same position
}

void InputModule::release(PointerState& s) {
    PointerEventData& d = s.data;
    GameObject* over = d.current.gameObject;
    execute<PointerUpHandler>(d.pointerPress, [&](PointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickTarget = handlerInParents<PointerClickHandler>(over);
    // A click needs the press and the release to land on the same handler, though not on the same
    // child object. A drag that has begun cleared eligibleForClick, so it ends without a click.
    if (d.pointerPress && d.pointerPress == clickTarget && d.eligibleForClick) {
        ++d.clickCount;
        execute<PointerClickHandler>(d.pointerPress,
                                     [&](PointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.pointerDrag && d.dragging) {
        execute<DropHandler>(handlerInParents<DropHandler>(over),
                             [&](DropHandler& h) { h.OnDrop(d); });
        // End drag follows drop, so a drop target acts while the drag is still open.
        execute<EndDragHandler>(d.pointerDrag, [&](EndDragHandler& h) { h.OnEndDrag(d); });
    }
    // Clearing the targets keeps process() from releasing this pointer again if it disappears
    // later.
    d.pointerPress = d.rawPointerPress = d.pointerDrag = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
}

} // namespace eng::ui
