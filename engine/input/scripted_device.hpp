#pragma once
// A device that tests and playthroughs drive frame by frame: calls made between two input
// updates show in the next one. State persists: a pressed key stays held until released.
#include "engine/input/device.hpp"

#include <string>

namespace eng {

class ScriptedDevice : public InputDevice {
public:
    /// Pads the device connects get ids from here on, clear of SDL's instance ids.
    static constexpr int FirstPadId = 1000;

    ScriptedDevice();

    void setKeyboardPresent(bool on) { live_.keyboard = on; }
    void setMousePresent(bool on) { live_.mouse = on; }

    // Keys: press holds the key until release; tap presses and releases in one frame.
    void press(Key k) { live_.keys.press(size_t(k)); }
    void release(Key k) { live_.keys.release(size_t(k)); }
    void tap(Key k);

    void press(MouseButton b) { live_.mouseButtons.press(size_t(b)); }
    void release(MouseButton b) { live_.mouseButtons.release(size_t(b)); }
    void tap(MouseButton b);
    void moveMouse(Vec2 delta) { live_.mouseDelta += delta; }
    void setMousePosition(Vec2 p);
    void scroll(float steps) { live_.wheel += steps; }

    /// Returns the pad's id.
    int connectPad(GamepadKind kind, const std::string& name = "Scripted pad");
    void disconnectPad(int id);
    /// Digital buttons go down/up; triggers and stick directions set their axis to 1/0.
    void press(int pad, GamepadButton b);
    void release(int pad, GamepadButton b);
    void tap(int pad, GamepadButton b);
    void setAxis(int pad, GamepadAxis a, float value);
    void setStick(int pad, Stick s, Vec2 value);

    void touchDown(int64_t finger, Vec2 position);
    void touchMove(int64_t finger, Vec2 position);
    void touchUp(int64_t finger);

private:
    PadFrame* padOrNull(int id);

    int nextPadId_ = FirstPadId;
};

} // namespace eng
