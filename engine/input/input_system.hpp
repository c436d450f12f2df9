#pragma once
// The input service: polls its devices at the start of every frame, keeps this frame's
// keyboard, mouse, gamepad and touch state, owns the virtual gamepad that on-screen
// controls drive, and delivers finger landings to subscribers.
#include "engine/core/call.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/device.hpp"
#include "engine/input/gamepad.hpp"

#include <map>
#include <memory>
#include <vector>

namespace eng {

struct Touch {
    int64_t id = 0;
    Vec2 position{0};   // screen pixels, origin bottom-left, y up
    Vec2 delta{0};      // since the previous frame
    bool began = false; // landed since the previous input update
};

class InputSystem : public System {
public:
    static constexpr int VirtualGamepadId = -1;

    InputSystem();

    template <typename D> D& addDevice(std::unique_ptr<D> device) {
        D& ref = *device;
        devices_.push_back(std::move(device));
        return ref;
    }

    void inputPhase() override;

    // ---- keyboard and mouse ----
    bool keyboardPresent() const { return keyboard_; }
    bool mousePresent() const { return mouse_; }
    ButtonState key(Key k) const { return keys_.state(size_t(k)); }
    bool anyKeyPressed() const { return keys_.anyPressed(); }
    ButtonState mouseButton(MouseButton b) const { return mouseButtons_.state(size_t(b)); }
    Vec2 mousePosition() const { return mousePosition_; }
    Vec2 mouseDelta() const { return mouseDelta_; }
    float mouseWheel() const { return wheel_; }

    // ---- gamepads (the virtual one included; it is always present) ----
    std::vector<const Gamepad*> gamepads() const;
    const Gamepad* gamepad(int id) const;
    /// The most recently connected or actuated pad.
    const Gamepad* currentGamepad() const { return current_; }
    const Gamepad& virtualGamepad() const { return virtual_; }
    /// On-screen controls write the virtual pad here; it becomes the current pad.
    void setVirtualControl(const GamepadControl& control, float value);
    void setVirtualStick(Stick stick, Vec2 value);

    // ---- touch ----
    void enableTouch(bool on) { touchEnabled_ = on; }
    bool touchEnabled() const { return touchEnabled_; }
    /// Fingers on the screen; none while touch tracking is off.
    const std::vector<Touch>& touches() const;
    /// The call runs once per landing with the finger's id; one whose target is gone is dropped.
    int onFingerDown(Call call);
    void removeFingerDown(int token);

private:
    void updatePads(DeviceFrame& frame);
    void updateTouches(const DeviceFrame& frame);
    void deliverFingerDowns();

    std::vector<std::unique_ptr<InputDevice>> devices_;
    bool keyboard_ = false, mouse_ = false;
    ButtonSet<KeyCount> keys_;
    ButtonSet<MouseButtonCount> mouseButtons_;
    Vec2 mousePosition_{0}, mouseDelta_{0};
    float wheel_ = 0;

    std::map<int, std::unique_ptr<Gamepad>> pads_;
    Gamepad virtual_;
    const Gamepad* current_ = nullptr;

    bool touchEnabled_ = false;
    std::vector<Touch> touches_;
    std::vector<Touch> noTouches_;
    std::vector<FingerFrame> landings_;
    std::vector<std::pair<int, Call>> fingerDownHandlers_;
    int nextToken_ = 1;
};

} // namespace eng
