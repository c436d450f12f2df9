/*
 * Sends an on-screen control's value to the virtual gamepad. The control name is parsed on first
 * use and cached until it changes, and each send records whether the control was left at zero,
 * which decides if disabling has to reset it.
 */
#include "engine/input/on_screen_control.hpp"

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

namespace eng {

const GamepadControl* OnScreenControl::resolve() {
    if (!triedResolve_ || resolvedName_ != control) {
        triedResolve_ = true;
        resolvedName_ = control;
        resolved_ = GamepadControl::parse(control);
        // Logged once per name, since the failed result is cached too.
        if (!resolved_)
            Log::error(
                str(className(), " on '", name(), "': unknown gamepad control \"", control, "\""));
    }
    return resolved_ ? &*resolved_ : nullptr;
}

void OnScreenControl::SendValueToControl(float value) {
    InputSystem* input = Input::system();
    const GamepadControl* c = resolve();
    if (!input || !c) return;
    // A single number drives only a stick's x; 0 therefore centres both axes.
    if (c->kind == GamepadControl::Kind::Stick)
        input->setVirtualStick(c->stick, Vec2(value, 0));
    else
        input->setVirtualControl(*c, value);
    atRest_ = value == 0;
}

void OnScreenControl::SendValueToControl(Vec2 value) {
    InputSystem* input = Input::system();
    const GamepadControl* c = resolve();
    if (!input || !c) return;
    if (c->kind == GamepadControl::Kind::Stick)
        input->setVirtualStick(c->stick, value);
    else
        input->setVirtualControl(*c, value.x);
    atRest_ = value == Vec2(0);
}

void OnScreenControl::OnDisable() {
    if (!atRest_) SendValueToControl(0.f);
}

} // namespace eng
