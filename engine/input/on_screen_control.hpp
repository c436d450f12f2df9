#pragma once
// Base of the on-screen controls: a component that drives one control of the virtual
// gamepad, named in scene data ("buttonEast", "leftStick", ...). The UI event system calls
// the pointer handlers; a control that is disabled while held returns to rest.
#include "engine/core/reflect.hpp"
#include "engine/input/gamepad.hpp"

#include <optional>
#include <string>

namespace eng {

class OnScreenControl : public Behaviour {
public:
    std::string control;

    void OnDisable() override;

    static void Reflect(ClassBuilder<OnScreenControl>& c) {
        c.field("control", &OnScreenControl::control);
    }

protected:
    /// Buttons and triggers: 1 down, 0 up.
    void SendValueToControl(float value);
    /// Sticks.
    void SendValueToControl(Vec2 value);

private:
    const GamepadControl* resolve();

    std::string resolvedName_;
    std::optional<GamepadControl> resolved_;
    bool triedResolve_ = false;
    bool atRest_ = true;
};

} // namespace eng
