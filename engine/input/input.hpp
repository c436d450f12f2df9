#pragma once
// Static reads of the running engine's input, as the game code uses them:
//   if (eng::Input::key(eng::Key::W).held) ...
//   if (const eng::Gamepad* pad = eng::Input::currentGamepad()) pad->button(...).pressed
// Without an input system every read is neutral (nothing held, no devices).
#include "engine/input/input_system.hpp"

namespace eng {

class Input {
public:
    /// The running engine's input system, or null.
    static InputSystem* system();

    static bool keyboardPresent();
    static bool mousePresent();
    static ButtonState key(Key k);
    /// Any key went down since the previous input update.
    static bool anyKeyPressed();
    static ButtonState mouseButton(MouseButton b);
    /// Screen pixels, origin bottom-left, y up.
    static Vec2 mousePosition();
    /// Pixels moved this frame, y up; also while the cursor is locked.
    static Vec2 mouseDelta();
    /// Wheel steps this frame, positive away from the user.
    static float mouseWheel();

    static std::vector<const Gamepad*> gamepads();
    static const Gamepad* currentGamepad();

    static void enableTouch(bool on = true);
    static int touchCount();
    /// Finger i (0 <= i < touchCount()); a neutral touch otherwise.
    static Touch touch(int i);
    /// Subscribes a call to finger landings, delivered in the input phase with the finger's
    /// id: eng::Input::onFingerDown(eng::Call(this, &Reader::Touched)). Returns a token.
    static int onFingerDown(Call call);
    static void removeFingerDown(int token);
};

} // namespace eng
