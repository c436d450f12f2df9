/*
 * Turns a pointer drag into a stick value, measured from where the pointer landed and limited to a
 * circle.
 */
#include "engine/input/on_screen_stick.hpp"

namespace eng {

void OnScreenStick::OnPointerDown(Vec2 position) {
    start_ = position;
    knob_ = Vec2(0);
    down_ = true;
}

void OnScreenStick::OnDrag(Vec2 position) {
    if (!down_) return;
    // Keeps the divisions below valid for a zero or negative range.
    float range = movementRange > 0 ? movementRange : 1.f;
    Vec2 offset = position - start_;
    float len = glm::length(offset);
    // With range 50, a drag of (60, 80) has length 100, becomes (30, 40) and sends (0.6, 0.8).
    if (len > range) offset *= range / len;
    knob_ = offset;
    SendValueToControl(offset / range);
}

void OnScreenStick::OnPointerUp(Vec2 position) {
    down_ = false;
    knob_ = Vec2(0);
    SendValueToControl(Vec2(0));
}

void OnScreenStick::OnDisable() {
    down_ = false;
    knob_ = Vec2(0);
    OnScreenControl::OnDisable();
}

} // namespace eng

ENG_REGISTER(eng::OnScreenStick)
