#pragma once
// Input devices feed one frame of raw state into the input system at each input update.
#include "engine/core/math.hpp"
#include "engine/input/button_set.hpp"
#include "engine/input/gamepad.hpp"
#include "engine/input/keys.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct PadFrame {
    int id = 0;
    GamepadKind kind = GamepadKind::Other;
    std::string name;
    GamepadDigitalSet buttons;
    GamepadAxes axes{};
};

struct FingerFrame {
    int64_t id = 0;
    Vec2 position{0}; // screen pixels, origin bottom-left, y up
};

/// What devices report: state now, plus the edges, motion and finger landings since the
/// previous input update.
struct DeviceFrame {
    bool keyboard = false, mouse = false;
    ButtonSet<KeyCount> keys;
    ButtonSet<MouseButtonCount> mouseButtons;
    // The pointer was placed since the previous update; the input system keeps the newest
    // placement, so a device that stopped reporting does not hold it against another.
    bool hasMousePosition = false;
    Vec2 mousePosition{0}; // screen pixels, origin bottom-left, y up
    Vec2 mouseDelta{0};    // pixels, y up
    float wheel = 0;       // positive away from the user
    std::vector<PadFrame> pads;
    std::vector<FingerFrame> fingers;     // on the screen now
    std::vector<FingerFrame> fingerDowns; // landed since the previous update

    /// Adds another device's frame into this one.
    void merge(const DeviceFrame& o);
    /// Drops what belongs to one frame only: edges, motion, placement, wheel, landings.
    void clearTransients();

    PadFrame* pad(int id);
    void fingerDown(int64_t id, Vec2 position);
    void fingerMove(int64_t id, Vec2 position);
    void fingerUp(int64_t id);
};

class InputDevice {
public:
    virtual ~InputDevice() = default;
    /// Called once per input update: hands this frame's state over.
    void poll(DeviceFrame& into) {
        into.merge(live_);
        live_.clearTransients();
    }

protected:
    DeviceFrame live_;
};

} // namespace eng
