#pragma once
// An on-screen button: its control goes to 1 while a pointer holds it down and back to 0
// when the pointer lifts. Subclasses may override the handlers (a toggle, for instance).
#include "engine/input/on_screen_control.hpp"

namespace eng {

class OnScreenButton : public OnScreenControl {
    ENG_COMPONENT(OnScreenButton)
public:
    OnScreenButton() { control = "buttonSouth"; }

    /// Positions are screen pixels, origin bottom-left.
    virtual void OnPointerDown(Vec2 position) { SendValueToControl(1.f); }
    virtual void OnPointerUp(Vec2 position) { SendValueToControl(0.f); }

    static void Reflect(ClassBuilder<OnScreenButton>& c) { c.base<OnScreenControl>(); }
};

} // namespace eng
