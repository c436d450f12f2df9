/*
 * Turns handle drags, presses beside the handle and navigation moves into a value from 0 to 1, and
 * shows value and size through the handle's anchors. These input paths end in setValue, which
 * snaps, stores, places the handle and then fires the event. updateVisual repeats the snapping and
 * placing for fields written directly, without an event. A drag relies on OnBeginDrag having
 * recorded where the handle was taken.
 */
#include "engine/ui/scrollbar.hpp"

#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

namespace eng::ui {

ENG_REGISTER(Scrollbar)

float Scrollbar::snapped(float v) const {
    v = math::clamp01(v);
    // The steps are positions, both ends included: with 5 steps, 0.3 becomes round(1.2) / 4 =
    // 0.25. Counts of 0 and 1 stay continuous, which also avoids dividing by zero.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    return v;
}

void Scrollbar::setValue(float v, bool notify) {
    v = snapped(v);
    if (v == value) return;
    value = v;
    placeHandle();
    if (notify) onValueChanged.invoke(value);
}

void Scrollbar::setSize(float s) {
    size = math::clamp01(s);
    placeHandle();
}

void Scrollbar::placeHandle() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    int a = axis();
    float s = math::clamp01(size), v = snapped(value);
    // The value runs over the track left free by the handle: size 0.2 and value 0.5 give anchors
    // 0.4 to 0.6.
    float start = v * (1 - s);
    if (reversed()) start = 1 - start - s;
    Vec2 lo = h->anchorMin, hi = h->anchorMax;
    lo[a] = start;
    hi[a] = start + s;
    lo[1 - a] = 0;
    hi[1 - a] = 1;
    h->anchorMin = lo;
    h->anchorMax = hi;
}

void Scrollbar::updateVisual(float realDt) {
    Selectable::updateVisual(realDt);
    size = math::clamp01(size);
    value = snapped(value);
    placeHandle();
}

bool Scrollbar::overHandle(const Vec2& screen) const {
    RectTransform* h = handleRect.get();
    Vec2 local;
    return h && screenInside(*h, screen, local);
}

void Scrollbar::dragTo(const Vec2& screen) {
    RectTransform* h = handleRect.get();
    RectTransform* track = h ? h->parentRect() : nullptr;
    Vec2 local;
    if (!track || !screenToLocal(*track, screen, local)) return;
    int a = axis();
    Rect r = track->rect();
    float handleLen = r.size[a] * math::clamp01(size);
    float free = r.size[a] - handleLen;
    // A handle that fills the track has nowhere to go, and the division below needs a positive
    // length.
    if (free <= 0) return;
    // From pointer to handle centre, then to handle start. On a track from 0 to 100 with size 0.2,
    // a pointer at 60 without offset gives 50 / 80 = 0.625.
    float start = local[a] - grabOffset_[a] - r.min[a] - handleLen * 0.5f;
    float v = start / free;
    setValue(reversed() ? 1 - v : v, true);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!interactable || overHandle(e.position)) return;
    // A press beside the handle pages one handle length towards the pointer.
    RectTransform* h = handleRect.get();
    Vec2 local;
    if (!h || !screenToLocal(*h, e.position, local)) return;
    int a = axis();
    float towards = local[a] < h->rect().center()[a] ? -1.f : 1.f;
    if (reversed()) towards = -towards;
    setValue(value + towards * std::max(size, 0.1f), true);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData&) {}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    RectTransform* h = handleRect.get();
    Vec2 local;
    // Tests the press position, as the pointer may have left the handle before the drag begins.
    dragging_ = interactable && h && screenInside(*h, e.pressPosition, local);
    grabOffset_ = dragging_ ? local - h->rect().center() : Vec2(0);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (dragging_ && interactable) dragTo(e.position);
}

void Scrollbar::OnMove(AxisEventData& e) {
    bool horizontal = axis() == 0;
    float sign = alongAxis(e.moveDir, axis());
    // Along its axis the bar scrolls only where navigation leads nowhere, so a move can
    // still leave it for a neighbour.
    Selectable* neighbour = nullptr;
    if (sign != 0)
        neighbour = horizontal ? (sign < 0 ? findSelectableOnLeft() : findSelectableOnRight())
                               : (sign < 0 ? findSelectableOnDown() : findSelectableOnUp());
    if (sign == 0 || neighbour || !interactable || !isActiveAndEnabled()) {
        Selectable::OnMove(e);
        return;
    }
    if (reversed()) sign = -sign;
    setValue(value + sign * stepSize(), true);
    e.used = true;
}

} // namespace eng::ui
