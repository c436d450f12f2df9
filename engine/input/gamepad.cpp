/*
 * Turns raw pad input into button states with edges, dead-zoned sticks and named controls. Every
 * axis write ends in updateDerived, which recomputes the trigger and left-stick direction buttons,
 * so analog and digital views stay in step. beginFrame has to come before a frame's input, because
 * it clears the edges that the setters then record.
 */
#include "engine/input/gamepad.hpp"

#include "engine/input/name_table.hpp"

#include <algorithm>
#include <utility>

namespace eng {

namespace {
// Indexed by the enum's value, so the order must match GamepadButton. A missing name would compile
// and leave an empty entry at the end.
constexpr std::array<std::string_view, GamepadButtonCount> kButtonNames = {
    "South",        "East",         "West",          "North",          "Start",
    "Select",       "LeftShoulder", "RightShoulder", "LeftStickPress", "RightStickPress",
    "DpadUp",       "DpadDown",     "DpadLeft",      "DpadRight",      "LeftTrigger",
    "RightTrigger", "LeftStickUp",  "LeftStickDown", "LeftStickLeft",  "LeftStickRight"};
constexpr std::array<std::string_view, 3> kKindNames = {"PlayStation", "Xbox", "Other"};
constexpr std::array<std::string_view, GamepadAxisCount> kAxisNames = {
    "leftX", "leftY", "rightX", "rightY", "leftTrigger", "rightTrigger"};

// Scene-data names of the controls an on-screen control can drive.
struct NamedControl {
    std::string_view name;
    GamepadControl control;
};
GamepadControl button(GamepadButton b) {
    return {GamepadControl::Kind::Button, b};
}
// South, and LeftX in the helper below, only fill the earlier fields; setControl reads just the
// field that belongs to the kind.
GamepadControl axis(GamepadAxis a) {
    return {GamepadControl::Kind::Axis, GamepadButton::South, a};
}
GamepadControl stickControl(Stick s) {
    return {GamepadControl::Kind::Stick, GamepadButton::South, GamepadAxis::LeftX, s};
}
const std::array<NamedControl, 18>& namedControls() {
    static const std::array<NamedControl, 18> table = {{
        {"buttonSouth", button(GamepadButton::South)},
        {"buttonEast", button(GamepadButton::East)},
        {"buttonWest", button(GamepadButton::West)},
        {"buttonNorth", button(GamepadButton::North)},
        {"start", button(GamepadButton::Start)},
        {"select", button(GamepadButton::Select)},
        {"leftShoulder", button(GamepadButton::LeftShoulder)},
        {"rightShoulder", button(GamepadButton::RightShoulder)},
        {"leftStickPress", button(GamepadButton::LeftStickPress)},
        {"rightStickPress", button(GamepadButton::RightStickPress)},
        {"dpad/up", button(GamepadButton::DpadUp)},
        {"dpad/down", button(GamepadButton::DpadDown)},
        {"dpad/left", button(GamepadButton::DpadLeft)},
        {"dpad/right", button(GamepadButton::DpadRight)},
        {"leftTrigger", axis(GamepadAxis::LeftTrigger)},
        {"rightTrigger", axis(GamepadAxis::RightTrigger)},
        {"leftStick", stickControl(Stick::Left)},
        {"rightStick", stickControl(Stick::Right)},
    }};
    return table;
}

// Scales by the stick's length rather than per axis, so the direction is kept. Output rises from 0
// at the minimum to 1 at the maximum: if the limits were 0.2 and 0.8, a length of 0.5 would give
// 0.5.
Vec2 applyDeadzone(Vec2 v) {
    float m = glm::length(v);
    if (m < Gamepad::StickDeadzoneMin) return Vec2(0);
    float scaled = (std::min(m, Gamepad::StickDeadzoneMax) - Gamepad::StickDeadzoneMin) /
                   (Gamepad::StickDeadzoneMax - Gamepad::StickDeadzoneMin);
    // Readings longer than the maximum come out at length 1, corners included.
    return v / m * scaled;
}

size_t index(GamepadButton b) {
    return size_t(b);
}
} // namespace

std::string_view gamepadKindName(GamepadKind k) {
    return kKindNames[size_t(k)];
}
std::optional<GamepadKind> gamepadKindFromName(std::string_view name) {
    return detail::enumFromName<GamepadKind>(kKindNames, name);
}
std::string_view gamepadButtonName(GamepadButton b) {
    return kButtonNames[size_t(b)];
}
std::optional<GamepadButton> gamepadButtonFromName(std::string_view name) {
    return detail::enumFromName<GamepadButton>(kButtonNames, name);
}

std::string_view gamepadAxisName(GamepadAxis a) {
    return kAxisNames[size_t(a)];
}
std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name) {
    return detail::enumFromName<GamepadAxis>(kAxisNames, name);
}

// Triggers resolve to axes, not buttons, so a control bound to one passes on its analog value.
// Names outside the table, such as single stick directions, give nullopt.
std::optional<GamepadControl> GamepadControl::parse(std::string_view name) {
    for (const auto& n : namedControls())
        if (equalsNoCase(n.name, name)) return n.control;
    return std::nullopt;
}

Vec2 Gamepad::stick(Stick s) const {
    size_t x = s == Stick::Left ? size_t(GamepadAxis::LeftX) : size_t(GamepadAxis::RightX);
    // Relies on each Y axis directly following its X axis in GamepadAxis.
    return applyDeadzone({axes_[x], axes_[x + 1]});
}

bool Gamepad::anyActuated() const {
    return buttons_.anyHeld() || stickActuated(Stick::Left) || stickActuated(Stick::Right);
}

// Held buttons and stickWasActuated_ carry over, so a stick kept pushed across frames does not
// count as newly moved.
void Gamepad::beginFrame() {
    buttons_.clearEdges();
    stickLeftDeadzone_ = false;
}

// Covers only the first GamepadDigitalCount buttons; trigger and left-stick direction buttons come
// from updateDerived.
void Gamepad::takeDigital(const GamepadDigitalSet& live) {
    for (size_t i = 0; i < GamepadDigitalCount; ++i) {
        ButtonState s = live.state(i);
        // Replay the device's edges so a tap shorter than a frame still counts.
        if (s.pressed && buttons_.held(i)) buttons_.release(i);
        if (s.pressed) buttons_.press(i);
        // A tap inside one frame is pressed and then released here, leaving both edges and nothing
        // held. A button let go and pushed again ends up held, also with both edges, because
        // s.held skips this release.
        if (s.released && !s.held) buttons_.release(i);
        // Matches the held bit to the device even when no edge was reported.
        buttons_.set(i, s.held);
    }
}

void Gamepad::setAxis(GamepadAxis a, float value) {
    bool trigger = a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger;
    axes_[size_t(a)] = trigger ? std::clamp(value, 0.f, 1.f) : std::clamp(value, -1.f, 1.f);
    updateDerived();
}

// Writes both axes before deriving anything. Going from (1, 0) to (0, 1) through two setAxis calls
// would pass through (0, 0) and could count as a fresh push.
void Gamepad::setStick(Stick s, Vec2 value) {
    size_t x = s == Stick::Left ? size_t(GamepadAxis::LeftX) : size_t(GamepadAxis::RightX);
    axes_[x] = std::clamp(value.x, -1.f, 1.f);
    axes_[x + 1] = std::clamp(value.y, -1.f, 1.f);
    updateDerived();
}

// Trigger and stick-direction buttons are written as axis values, since updateDerived would
// overwrite their bits at the next axis change. Up and down share LeftY, as left and right share
// LeftX, so the latest call wins and releasing either one centres that axis.
void Gamepad::setButton(GamepadButton b, bool down) {
    float v = down ? 1.f : 0.f;
    switch (b) {
    case GamepadButton::LeftTrigger:
        return setAxis(GamepadAxis::LeftTrigger, v);
    case GamepadButton::RightTrigger:
        return setAxis(GamepadAxis::RightTrigger, v);
    case GamepadButton::LeftStickUp:
        return setAxis(GamepadAxis::LeftY, v);
    case GamepadButton::LeftStickDown:
        return setAxis(GamepadAxis::LeftY, -v);
    case GamepadButton::LeftStickLeft:
        return setAxis(GamepadAxis::LeftX, -v);
    case GamepadButton::LeftStickRight:
        return setAxis(GamepadAxis::LeftX, v);
    default:
        buttons_.set(index(b), down);
    }
}

void Gamepad::setControl(const GamepadControl& c, float value) {
    switch (c.kind) {
    case GamepadControl::Kind::Button:
        // An analog value becomes a press once it reaches PressPoint.
        return buttons_.set(index(c.button), value >= PressPoint);
    case GamepadControl::Kind::Axis:
        return setAxis(c.axis, value);
    case GamepadControl::Kind::Stick:
        // A single number drives only x; y is set to 0.
        return setStick(c.stick, Vec2(value, 0));
    }
}

// Safe to repeat within a frame: ButtonSet records an edge only when a bit changes, so unchanged
// axes add none.
void Gamepad::updateDerived() {
    Vec2 left = stick(Stick::Left);
    buttons_.set(index(GamepadButton::LeftTrigger), axis(GamepadAxis::LeftTrigger) >= PressPoint);
    buttons_.set(index(GamepadButton::RightTrigger), axis(GamepadAxis::RightTrigger) >= PressPoint);
    // Directions are tested after the dead zone and independently, so a diagonal can hold two at
    // once. The right stick has no direction buttons.
    buttons_.set(index(GamepadButton::LeftStickUp), left.y >= PressPoint);
    buttons_.set(index(GamepadButton::LeftStickDown), -left.y >= PressPoint);
    buttons_.set(index(GamepadButton::LeftStickLeft), -left.x >= PressPoint);
    buttons_.set(index(GamepadButton::LeftStickRight), left.x >= PressPoint);
    for (Stick s : {Stick::Left, Stick::Right}) {
        bool now = stickActuated(s);
        // Latches the moment either stick becomes actuated; the flag stays set until beginFrame
        // even if the stick returns within the frame.
        if (now && !stickWasActuated_[size_t(s)]) stickLeftDeadzone_ = true;
        stickWasActuated_[size_t(s)] = now;
    }
}

} // namespace eng
