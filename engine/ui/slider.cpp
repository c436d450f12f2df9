/*
 * Maps a pointer position or a navigation move to a value between two limits, and shows it through
 * the anchors of a fill and a handle. Both inputs pass through setValue, which clamps, stores,
 * moves the parts and fires the event only on a change. A press records the grab offset that later
 * drags reuse. updateVisual clamps and places again each time it runs, without an event.
 */
#include "engine/ui/slider.hpp"

#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

namespace eng::ui {

ENG_REGISTER(Slider)

float Slider::clampValue(float v) const {
    // minValue may be the larger one, for a slider that counts down; std::clamp needs its bounds
    // in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v, bool notify) {
    v = clampValue(v);
    if (v == value) return;
    value = v;
    placeParts();
    if (notify) onValueChanged.invoke(value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Signs cancel in a falling range: from 10 down to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return math::clamp01((clampValue(value) - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float n, bool notify) {
    setValue(minValue + (maxValue - minValue) * math::clamp01(n), notify);
}

float Slider::stepSize() const {
    float range = std::abs(maxValue - minValue);
    // Whole-number steps are at least 1: a range of 3 would round 0.3 down to 0 and never move.
    return wholeNumbers ? std::max(1.f, std::round(range / 10)) : range / 10;
}

void Slider::placeParts() {
    int a = axis();
    float n = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        Vec2 lo = f->anchorMin, hi = f->anchorMax;
        // A reversed fill grows from the far end: 0.3 covers 0.7 to 1.
        lo[a] = reversed() ? 1 - n : 0;
        hi[a] = reversed() ? 1 : n;
        f->anchorMin = lo;
        f->anchorMax = hi;
    }
    if (RectTransform* h = handleRect.get()) {
        Vec2 lo = h->anchorMin, hi = h->anchorMax;
        lo[a] = hi[a] = reversed() ? 1 - n : n;
        h->anchorMin = lo;
        h->anchorMax = hi;
    }
}

void Slider::updateVisual(float realDt) {
    Selectable::updateVisual(realDt);
    value = clampValue(value); // a value written straight into the field
    placeParts();
}

void Slider::follow(const PointerEventData& e) {
    RectTransform* area = nullptr;
    // The handle's parent is the first choice of track, then the fill's parent, then the slider
    // itself.
    if (RectTransform* h = handleRect.get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.get()) area = f->parentRect();
    if (!area) area = get<RectTransform>();
    Vec2 local;
    if (!area || !screenToLocal(*area, e.position, local)) return;
    Rect r = area->rect();
    int a = axis();
    if (r.size[a] <= 0) return;
    // On an area from 0 to 200, a pointer at 50 gives 0.25, or 0.75 when reversed. Positions past
    // the ends are clamped by setNormalizedValue.
    float n = (local[a] - grabOffset_[a] - r.min[a]) / r.size[a];
    setNormalizedValue(reversed() ? 1 - n : n, true);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!interactable) return;
    // Clears the offset of an earlier grab, so a press off the handle brings it to the pointer.
    grabOffset_ = Vec2(0);
    // Grabbing the handle keeps it under the pointer where it was taken.
    if (RectTransform* h = handleRect.get()) {
        Vec2 local;
        if (screenInside(*h, e.position, local)) grabOffset_ = local - h->rect().center();
    }
    follow(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (interactable) follow(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::OnMove(AxisEventData& e) {
    if (!isActiveAndEnabled() || !interactable) {
        Selectable::OnMove(e);
        return;
    }
    float sign = alongAxis(e.moveDir, axis());
    if (sign == 0) {
        Selectable::OnMove(e);
        return;
    }
    if (reversed()) sign = -sign;
    // The last factor makes a move head for maxValue even in a falling range: from 10 down to 0, a
    // step forward lowers the value.
    setValue(value + sign * stepSize() * (maxValue >= minValue ? 1.f : -1.f), true);
    e.used = true;
}

} // namespace eng::ui
