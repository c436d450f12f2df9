#pragma once
// A gamepad as the game reads it: buttons with per-frame edges, sticks with a radial
// deadzone (y up), triggers 0..1, and the kind that picks the button glyphs.
#include "engine/core/math.hpp"
#include "engine/input/button_set.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class GamepadKind { PlayStation, Xbox, Other };
std::string_view gamepadKindName(GamepadKind k);
std::optional<GamepadKind> gamepadKindFromName(std::string_view name);

enum class GamepadButton : unsigned char {
    // Digital buttons, as devices report them.
    South,
    East,
    West,
    North,
    Start,
    Select,
    LeftShoulder,
    RightShoulder,
    LeftStickPress,
    RightStickPress,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    // Buttons derived from the axes: triggers and the left stick's directions, at 0.5.
    LeftTrigger,
    RightTrigger,
    LeftStickUp,
    LeftStickDown,
    LeftStickLeft,
    LeftStickRight,
};
inline constexpr size_t GamepadDigitalCount = 14;
inline constexpr size_t GamepadButtonCount = 20;
std::string_view gamepadButtonName(GamepadButton b);
std::optional<GamepadButton> gamepadButtonFromName(std::string_view name);

/// Sticks -1..1 with y up; triggers 0..1.
enum class GamepadAxis : unsigned char { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr size_t GamepadAxisCount = 6;
/// "leftX", "leftY", "rightX", "rightY", "leftTrigger", "rightTrigger".
std::string_view gamepadAxisName(GamepadAxis a);
std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name);

enum class Stick : unsigned char { Left, Right };

/// One control of a pad as scene data names it: "buttonSouth", "start", "dpad/up",
/// "leftTrigger", "leftStick"... (see docs/engine/input.md).
struct GamepadControl {
    enum class Kind { Button, Axis, Stick } kind = Kind::Button;
    GamepadButton button = GamepadButton::South;
    GamepadAxis axis = GamepadAxis::LeftTrigger;
    Stick stick = Stick::Left;
    static std::optional<GamepadControl> parse(std::string_view name);
};

using GamepadButtonSet = ButtonSet<GamepadButtonCount>;
using GamepadDigitalSet = ButtonSet<GamepadDigitalCount>;
using GamepadAxes = std::array<float, GamepadAxisCount>;

class Gamepad {
public:
    static constexpr float StickDeadzoneMin = 0.125f;
    static constexpr float StickDeadzoneMax = 0.925f;
    static constexpr float PressPoint = 0.5f;

    Gamepad(int id, GamepadKind kind, std::string name, bool isVirtual = false)
        : id_(id), kind_(kind), name_(std::move(name)), virtual_(isVirtual) {}

    int id() const { return id_; }
    GamepadKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    bool isVirtual() const { return virtual_; }

    ButtonState button(GamepadButton b) const { return buttons_.state(size_t(b)); }
    /// The raw axis value (no deadzone).
    float axis(GamepadAxis a) const { return axes_[size_t(a)]; }
    /// The stick with the radial deadzone applied: 0 inside it, rescaled to 0..1 beyond.
    Vec2 stick(Stick s) const;
    bool stickActuated(Stick s) const { return glm::length(stick(s)) > 0; }
    /// Any button held or any stick beyond its deadzone.
    bool anyActuated() const;
    /// A button went down or a stick left its deadzone since the previous input update.
    bool actuatedThisFrame() const { return buttons_.anyPressed() || stickLeftDeadzone_; }

    // ---- writing: devices each input update, on-screen controls for the virtual pad ----
    /// Starts a new frame: clears the edges.
    void beginFrame();
    /// Takes the digital buttons of a device for this frame (its own edges included).
    void takeDigital(const GamepadDigitalSet& live);
    /// Sets an axis and the buttons derived from it.
    void setAxis(GamepadAxis a, float value);
    void setStick(Stick s, Vec2 value);
    /// A digital button down or up; a derived button sets its axis (1 or 0).
    void setButton(GamepadButton b, bool down);
    /// A control by value: buttons go down at the press point, axes and sticks take it.
    void setControl(const GamepadControl& c, float value);

private:
    void updateDerived();

    int id_;
    GamepadKind kind_;
    std::string name_;
    bool virtual_;
    GamepadButtonSet buttons_;
    GamepadAxes axes_{};
    std::array<bool, 2> stickWasActuated_{};
    bool stickLeftDeadzone_ = false;
};

} // namespace eng
