/*
 * Turns one frame of device state into a UiInput: the mouse first, then current touches, then
 * fingers that have gone. The finger map is the only state carried between calls. It is compared
 * with the current touches before it is replaced, so press and release edges come out right only
 * if read runs once per frame.
 */
#include "engine/ui/ui_input.hpp"

#include "engine/input/input_system.hpp"

namespace eng::ui {

namespace {

Vec2 navigationAxes(const InputSystem& in) {
    Vec2 m(0);
    auto key = [&](Key k) { return in.key(k).held ? 1.f : 0.f; };
    m.x += key(Key::Right) - key(Key::Left);
    m.y += key(Key::Up) - key(Key::Down);
    if (const Gamepad* pad = in.currentGamepad()) {
        auto b = [&](GamepadButton x) { return pad->button(x).held ? 1.f : 0.f; };
        m.x += b(GamepadButton::DpadRight) - b(GamepadButton::DpadLeft);
        m.y += b(GamepadButton::DpadUp) - b(GamepadButton::DpadDown);
        m += pad->stick(Stick::Left);
    }
    // Keys, d-pad and stick add up before the clamp: Right held with the stick at 0.5 gives 1.5,
    // returned as 1, while Left and Right together cancel to 0.
    return glm::clamp(m, Vec2(-1), Vec2(1));
}

bool submitPressed(const InputSystem& in) {
    if (in.key(Key::Enter).pressed || in.key(Key::KeypadEnter).pressed) return true;
    const Gamepad* pad = in.currentGamepad();
    return pad && pad->button(GamepadButton::South).pressed;
}

} // namespace

UiInput InputAdapter::read(const InputSystem& in, bool cursorLocked, float realDt) {
    UiInput out;
    out.realDt = realDt;
    if (in.mousePresent() && !cursorLocked) {
        ButtonState left = in.mouseButton(MouseButton::Left);
        out.pointers.push_back(
            {PointerInput::MouseId, in.mousePosition(), left.held, left.pressed, left.released});
        out.scroll = {0, in.mouseWheel()};
    }
    std::map<long long, Vec2> now;
    for (const Touch& t : in.touches()) {
        out.pointers.push_back(
            {int(t.id), t.position, true, t.began || !fingers_.count(t.id), false});
        now[t.id] = t.position;
    }
    // A finger in the old map but not the new one was lifted. Its remembered position is reported,
    // since the touch list no longer has one.
    for (auto& [id, pos] : fingers_)
        if (!now.count(id)) out.pointers.push_back({int(id), pos, false, false, true});
    fingers_ = std::move(now);
    out.move = navigationAxes(in);
    out.submit = submitPressed(in);
    return out;
}

} // namespace eng::ui
