#pragma once
// An on-screen stick: a drag from where the pointer went down moves the knob up to
// `movementRange` pixels, and the stick control takes offset / range (inside the unit
// circle); lifting the pointer centres it.
#include "engine/input/on_screen_control.hpp"

namespace eng {

class OnScreenStick : public OnScreenControl {
    ENG_COMPONENT(OnScreenStick)
public:
    float movementRange = 50;

    OnScreenStick() { control = "leftStick"; }

    /// Positions are screen pixels, origin bottom-left.
    virtual void OnPointerDown(Vec2 position);
    virtual void OnDrag(Vec2 position);
    virtual void OnPointerUp(Vec2 position);
    /// The knob's offset from its rest place, in pixels, for drawing.
    Vec2 knobOffset() const { return knob_; }

    void OnDisable() override;

    static void Reflect(ClassBuilder<OnScreenStick>& c) {
        c.base<OnScreenControl>().field("movementRange", &OnScreenStick::movementRange);
    }

private:
    Vec2 start_{0}, knob_{0};
    bool down_ = false;
};

} // namespace eng
