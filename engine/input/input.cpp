/*
 * Static façade over the running engine's InputSystem. Each call looks the system up afresh and
 * keeps nothing here, so results follow whichever engine is current. Value reads go through one
 * helper that substitutes a neutral result when there is no system, while the calls that change
 * something test for the system themselves and do nothing without it.
 */
#include "engine/input/input.hpp"

namespace eng {

InputSystem* Input::system() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<InputSystem>() : nullptr;
}

namespace {
// R is named by the caller; an omitted fallback is value-initialised, giving false, 0, null or an
// empty vector.
template <typename R, typename F> R read(F&& fn, R fallback = {}) {
    InputSystem* s = Input::system();
    return s ? fn(*s) : fallback;
}
} // namespace

bool Input::keyboardPresent() {
    return read<bool>([](InputSystem& s) { return s.keyboardPresent(); });
}
bool Input::mousePresent() {
    return read<bool>([](InputSystem& s) { return s.mousePresent(); });
}
ButtonState Input::key(Key k) {
    return read<ButtonState>([k](InputSystem& s) { return s.key(k); });
}
bool Input::anyKeyPressed() {
    return read<bool>([](InputSystem& s) { return s.anyKeyPressed(); });
}
ButtonState Input::mouseButton(MouseButton b) {
    return read<ButtonState>([b](InputSystem& s) { return s.mouseButton(b); });
}
Vec2 Input::mousePosition() {
    return read<Vec2>([](InputSystem& s) { return s.mousePosition(); }, Vec2(0));
}
Vec2 Input::mouseDelta() {
    return read<Vec2>([](InputSystem& s) { return s.mouseDelta(); }, Vec2(0));
}
float Input::mouseWheel() {
    return read<float>([](InputSystem& s) { return s.mouseWheel(); });
}
std::vector<const Gamepad*> Input::gamepads() {
    return read<std::vector<const Gamepad*>>([](InputSystem& s) { return s.gamepads(); });
}
const Gamepad* Input::currentGamepad() {
    return read<const Gamepad*>([](InputSystem& s) { return s.currentGamepad(); });
}
void Input::enableTouch(bool on) {
    if (InputSystem* s = system()) s->enableTouch(on);
}
int Input::touchCount() {
    return read<int>([](InputSystem& s) { return int(s.touches().size()); });
}
Touch Input::touch(int i) {
    // Returns a copy, so the Touch stays usable after the next input update replaces the list.
    return read<Touch>([i](InputSystem& s) {
        const auto& t = s.touches();
        return i >= 0 && i < int(t.size()) ? t[size_t(i)] : Touch{};
    });
}
int Input::onFingerDown(Call call) {
    InputSystem* s = system();
    // 0 means not subscribed: InputSystem hands out tokens from 1, so removing token 0 matches
    // nothing.
    return s ? s->onFingerDown(std::move(call)) : 0;
}
void Input::removeFingerDown(int token) {
    if (InputSystem* s = system()) s->removeFingerDown(token);
}

} // namespace eng
