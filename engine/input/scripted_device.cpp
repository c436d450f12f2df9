/*
 * Simulates input devices from code by editing a live frame of keyboard, mouse, pads and fingers.
 * Pad calls find their pad by id and, if it is unknown, log a warning and change nothing. Buttons
 * that a Gamepad derives from its axes are translated into axis values here, and the remaining
 * buttons go into the pad's digital set.
 */
#include "engine/input/scripted_device.hpp"

#include "engine/core/log.hpp"

namespace eng {

ScriptedDevice::ScriptedDevice() {
    live_.keyboard = true;
    live_.mouse = true;
}

void ScriptedDevice::tap(Key k) {
    press(k);
    release(k);
}

void ScriptedDevice::tap(MouseButton b) {
    press(b);
    release(b);
}

void ScriptedDevice::setMousePosition(Vec2 p) {
    // Without this flag InputSystem ignores the position and keeps its previous one.
    live_.hasMousePosition = true;
    live_.mousePosition = p;
}

int ScriptedDevice::connectPad(GamepadKind kind, const std::string& name) {
    PadFrame p;
    // Ids only count up, so a reconnected pad gets a new id and appears as a new Gamepad.
    p.id = nextPadId_++;
    p.kind = kind;
    p.name = name;
    live_.pads.push_back(p);
    return p.id;
}

void ScriptedDevice::disconnectPad(int id) {
    // Once InputSystem polls a frame without this id it destroys the Gamepad, so pointers to it
    // must not be kept.
    std::erase_if(live_.pads, [id](const PadFrame& p) { return p.id == id; });
}

PadFrame* ScriptedDevice::padOrNull(int id) {
    PadFrame* p = live_.pad(id);
    if (!p) Log::warning(str("scripted input: no pad ", id));
    return p;
}

namespace {
// Derived buttons are driven through their axis, as a real pad would report them.
bool axisFor(GamepadButton b, GamepadAxis& axis, float& value) {
    switch (b) {
    case GamepadButton::LeftTrigger:
        axis = GamepadAxis::LeftTrigger, value = 1;
        return true;
    case GamepadButton::RightTrigger:
        axis = GamepadAxis::RightTrigger, value = 1;
        return true;
    case GamepadButton::LeftStickUp:
        axis = GamepadAxis::LeftY, value = 1;
        return true;
    case GamepadButton::LeftStickDown:
        axis = GamepadAxis::LeftY, value = -1;
        return true;
    case GamepadButton::LeftStickLeft:
        axis = GamepadAxis::LeftX, value = -1;
        return true;
    case GamepadButton::LeftStickRight:
        axis = GamepadAxis::LeftX, value = 1;
        return true;
    // Digital buttons leave axis and value unset; callers may read them only when this returns
    // true.
    default:
        return false;
    }
}
} // namespace

void ScriptedDevice::press(int pad, GamepadButton b) {
    PadFrame* p = padOrNull(pad);
    if (!p) return;
    GamepadAxis axis;
    float value;
    // Pressing LeftStickDown writes -1 to LeftY, replacing any LeftStickUp press, because both
    // share the axis.
    if (axisFor(b, axis, value))
        p->axes[size_t(axis)] = value;
    else
        p->buttons.press(size_t(b));
}

void ScriptedDevice::release(int pad, GamepadButton b) {
    PadFrame* p = padOrNull(pad);
    if (!p) return;
    GamepadAxis axis;
    float value;
    // Zeroes the whole axis, whichever direction it was pushed: releasing LeftStickUp also cancels
    // a LeftY of -1.
    if (axisFor(b, axis, value))
        p->axes[size_t(axis)] = 0;
    else
        p->buttons.release(size_t(b));
}

void ScriptedDevice::tap(int pad, GamepadButton b) {
    GamepadAxis axis;
    float value;
    // An axis holds only its latest value, so 1 followed at once by 0 leaves no trace for the next
    // poll. The tap still runs after the warning and ends with the axis at 0.
    if (axisFor(b, axis, value))
        Log::warning(str("scripted input: ", gamepadButtonName(b),
                         " is analogue and cannot be tapped within one frame"));
    press(pad, b);
    release(pad, b);
}

void ScriptedDevice::setAxis(int pad, GamepadAxis a, float value) {
    // The value is stored as given, without clamping to the axis range.
    if (PadFrame* p = padOrNull(pad)) p->axes[size_t(a)] = value;
}

void ScriptedDevice::setStick(int pad, Stick s, Vec2 value) {
    PadFrame* p = padOrNull(pad);
    if (!p) return;
    // Relies on each Y directly following its X in GamepadAxis: LeftX is 0 and LeftY 1, RightX is
    // 2 and RightY 3.
    size_t x = s == Stick::Left ? size_t(GamepadAxis::LeftX) : size_t(GamepadAxis::RightX);
    p->axes[x] = value.x;
    p->axes[x + 1] = value.y;
}

void ScriptedDevice::touchDown(int64_t finger, Vec2 position) {
    // Finger ids are chosen by the caller and must stay the same from down to up, since
    // InputSystem matches touches between frames by id.
    live_.fingerDown(finger, position);
}
void ScriptedDevice::touchMove(int64_t finger, Vec2 position) {
    live_.fingerMove(finger, position);
}
void ScriptedDevice::touchUp(int64_t finger) {
    live_.fingerUp(finger);
}

} // namespace eng
