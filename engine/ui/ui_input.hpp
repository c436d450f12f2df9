#pragma once
// One frame of what the event system reads: pointers, the wheel, a navigation direction,
// submit and cancel. The UI service reads it from the input service each frame; tests
// feed it directly.
#include "engine/core/math.hpp"

#include <map>
#include <vector>

namespace eng {
class InputSystem;
}

namespace eng::ui {

struct PointerInput {
    static constexpr int MouseId = -1;
    int id = MouseId;      // -1 the mouse; finger ids otherwise
    Vec2 position{0};      // screen pixels, origin bottom-left, y up
    bool held = false;     // button or finger down now
    bool pressed = false;  // went down since the previous frame
    bool released = false; // went up since the previous frame
};

struct UiInput {
    std::vector<PointerInput> pointers;
    Vec2 scroll{0}; // wheel steps of the mouse this frame; y positive away from the player
    Vec2 move{0};   // navigation axes, -1..1 (stick, d-pad, arrow keys)
    bool submit = false, cancel = false; // went down this frame
    float realDt = 0;
};

/// Builds UiInput from the input service: the mouse (left button) unless the cursor is
/// locked, one pointer per finger (a lifted finger is reported once, released), the wheel,
/// the left stick, d-pad and arrow keys of the current pad and keyboard, submit on the
/// south face button or Enter. There is no cancel.
class InputAdapter {
public:
    UiInput read(const InputSystem& in, bool cursorLocked, float realDt);

private:
    std::map<long long, Vec2> fingers_; // down last frame: last position
};

} // namespace eng::ui
