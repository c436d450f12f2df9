/*
 * Turns SDL events into the shared input state live_, with one handler each for keys, mouse,
 * controllers and fingers. Small mapping functions translate SDL's codes; a code without an engine
 * counterpart comes back empty and its event is dropped. Controllers also need a lifecycle: open()
 * takes a device index and stores the SDL handle in controllers_ and a PadFrame in live_.pads
 * under one instance id, and close() removes both. Positions are flipped to y up with the stored
 * screen size, so that size must follow the window.
 */
#include "engine/input/sdl_device.hpp"

#include "engine/core/log.hpp"

#include <algorithm>
#include <optional>

namespace eng {

GamepadKind gamepadKindOf(SDL_GameControllerType type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
        return GamepadKind::PlayStation;
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return GamepadKind::Xbox;
    default:
        return GamepadKind::Other;
    }
}

namespace {

// Scancodes name the physical place of a key, so the key right of Tab gives Key::Q on an AZERTY
// keyboard too. The runs below are mapped by offset, which needs Key to keep A..Z, Digit1..Digit9,
// Keypad1..Keypad9 and F1..F12 consecutive: SDL_SCANCODE_3 lies 2 past SDL_SCANCODE_1 and gives
// Digit1 + 2.
std::optional<Key> keyOf(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return Key(int(Key::A) + (sc - SDL_SCANCODE_A));
    // SDL orders the digit row 1..9, 0 and the keypad the same way.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return Key(int(Key::Digit1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return Key(int(Key::Keypad1) + (sc - SDL_SCANCODE_KP_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return Key(int(Key::F1) + (sc - SDL_SCANCODE_F1));
    // The two zeros are mapped here because SDL puts 0 after 9, outside the runs above. A scancode
    // with no case, such as Print Screen, yields nullopt.
    switch (sc) {
    case SDL_SCANCODE_0:
        return Key::Digit0;
    case SDL_SCANCODE_KP_0:
        return Key::Keypad0;
    case SDL_SCANCODE_KP_ENTER:
        return Key::KeypadEnter;
    case SDL_SCANCODE_KP_PLUS:
        return Key::KeypadPlus;
    case SDL_SCANCODE_KP_MINUS:
        return Key::KeypadMinus;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_CAPSLOCK:
        return Key::CapsLock;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_INSERT:
        return Key::Insert;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    case SDL_SCANCODE_PAGEUP:
        return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return Key::PageDown;
    case SDL_SCANCODE_MINUS:
        return Key::Minus;
    case SDL_SCANCODE_EQUALS:
        return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET:
        return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
        return Key::RightBracket;
    case SDL_SCANCODE_BACKSLASH:
        return Key::Backslash;
    case SDL_SCANCODE_SEMICOLON:
        return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
        return Key::Quote;
    case SDL_SCANCODE_GRAVE:
        return Key::Backquote;
    case SDL_SCANCODE_COMMA:
        return Key::Comma;
    case SDL_SCANCODE_PERIOD:
        return Key::Period;
    case SDL_SCANCODE_SLASH:
        return Key::Slash;
    default:
        return std::nullopt;
    }
}

std::optional<MouseButton> mouseButtonOf(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

// SDL names the face buttons after the Xbox layout, and A maps to South, so the cross on a
// PlayStation pad arrives as South as well. Buttons without a case, such as Guide, yield nullopt.
std::optional<GamepadButton> padButtonOf(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::Select;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return GamepadButton::LeftStickPress;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return GamepadButton::RightStickPress;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GamepadButton::DpadRight;
    default:
        return std::nullopt;
    }
}

// Sticks come y down; ours are y up. Triggers come 0..32767.
float axisValue(Uint8 axis, Sint16 raw) {
    // A Sint16 reaches -32768, which divides to just below -1, so the clamp keeps the range exact.
    // A stick pushed fully up sends -32768 on its y axis, is clamped to -1 and returned as 1.
    float v = std::clamp(raw / 32767.f, -1.f, 1.f);
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) return -v;
    return v;
}

std::optional<GamepadAxis> padAxisOf(Uint8 a) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return GamepadAxis::RightTrigger;
    default:
        return std::nullopt;
    }
}

} // namespace

SdlDevice::SdlDevice(int screenWidth, int screenHeight)
    : width_(screenWidth), height_(screenHeight) {
    live_.keyboard = true;
    live_.mouse = true;
}

// The handles are closed here, so the device has to be destroyed before the application shuts SDL
// down.
SdlDevice::~SdlDevice() {
    for (auto& [id, gc] : controllers_)
        SDL_GameControllerClose(gc);
}

void SdlDevice::setScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void SdlDevice::setKeyboardAndMousePresent(bool on) {
    live_.keyboard = on;
    live_.mouse = on;
}

// With a height of 720, a point 100 pixels below the top edge becomes y = 620.
Vec2 SdlDevice::screenPoint(float x, float y) const {
    return {x, float(height_) - y};
}

void SdlDevice::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return handleKey(e.key);
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return handleMouse(e);
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        return handleController(e);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return handleFinger(e.tfinger);
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            setScreenSize(e.window.data1, e.window.data2);
        // The up events of keys held while focus leaves may go to another window, so they are
        // released here; otherwise they could stay down. Pads and fingers are left as they are.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            live_.keys.releaseAll();
            live_.mouseButtons.releaseAll();
        }
        return;
    default:
        return;
    }
}

void SdlDevice::handleKey(const SDL_KeyboardEvent& e) {
    if (e.repeat) return;
    if (auto k = keyOf(e.keysym.scancode)) live_.keys.set(size_t(*k), e.type == SDL_KEYDOWN);
}

void SdlDevice::handleMouse(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        // Touch screens also send mouse events; the fingers are read on their own.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        // Several motion events can arrive in one frame: the newest position replaces the last,
        // while the deltas add up, so moves of 3 and 4 pixels give 7. yrel is negated to match the
        // y-up positions.
        live_.hasMousePosition = true;
        live_.mousePosition = screenPoint(float(e.motion.x), float(e.motion.y));
        live_.mouseDelta += Vec2(float(e.motion.xrel), -float(e.motion.yrel));
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        if (auto b = mouseButtonOf(e.button.button))
            live_.mouseButtons.set(size_t(*b), e.type == SDL_MOUSEBUTTONDOWN);
        return;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        // A flipped wheel (natural scrolling) reports its values with the opposite sign; negating
        // them gives both settings the same meaning. preciseY keeps the fractions that smooth
        // wheels and touchpads send.
        live_.wheel +=
            e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
        return;
    }
}

void SdlDevice::handleController(const SDL_Event& e) {
    // SDL uses `which` in two ways: the added event holds a device index, while the removed,
    // button and axis events hold the instance id.
    if (e.type == SDL_CONTROLLERDEVICEADDED) return open(e.cdevice.which);
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) return close(e.cdevice.which);
    if (e.type == SDL_CONTROLLERAXISMOTION) {
        // Null when no open pad has this id, for instance for events still queued after close();
        // the event is then dropped.
        PadFrame* p = live_.pad(e.caxis.which);
        auto a = padAxisOf(e.caxis.axis);
        if (p && a) p->axes[size_t(*a)] = axisValue(e.caxis.axis, e.caxis.value);
        return;
    }
    PadFrame* p = live_.pad(e.cbutton.which);
    auto b = padButtonOf(e.cbutton.button);
    if (p && b) p->buttons.set(size_t(*b), e.type == SDL_CONTROLLERBUTTONDOWN);
}

// Joysticks without a controller mapping are skipped silently; a failed open is logged and leaves
// the input state untouched.
void SdlDevice::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::warning(str("gamepad ", deviceIndex, " could not be opened: ", SDL_GetError()));
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    // Reached, for example, when openAttached() has already opened a pad whose added event is
    // still in the queue.
    if (controllers_.count(id)) {
        SDL_GameControllerClose(gc); // SDL counts opens; this one was a repeat
        return;
    }
    controllers_[id] = gc;
    PadFrame p;
    p.id = id;
    p.kind = gamepadKindOf(SDL_GameControllerGetType(gc));
    const char* name = SDL_GameControllerName(gc);
    p.name = name ? name : "Gamepad";
    // Events report changes only, so the starting state is read once here. Without it, a button
    // held or a stick tilted while connecting would read as neutral until it next changed.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (auto pb = padButtonOf(Uint8(b)))
            p.buttons.set(size_t(*pb),
                          SDL_GameControllerGetButton(gc, SDL_GameControllerButton(b)));
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        if (auto pa = padAxisOf(Uint8(a)))
            p.axes[size_t(*pa)] =
                axisValue(Uint8(a), SDL_GameControllerGetAxis(gc, SDL_GameControllerAxis(a)));
    live_.pads.push_back(std::move(p));
    Log::info(str("gamepad connected: ", live_.pads.back().name, " (",
                  gamepadKindName(live_.pads.back().kind), ")"));
}

// An id that was not opened here, such as that of a joystick without a mapping, is ignored. Handle
// and frame go together, so later lookups of the id find nothing.
void SdlDevice::close(SDL_JoystickID id) {
    auto it = controllers_.find(id);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
    std::erase_if(live_.pads, [id](const PadFrame& p) { return p.id == id; });
    Log::info(str("gamepad disconnected: ", id));
}

void SdlDevice::openAttached() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        open(i);
}

// Finger coordinates are fractions of the window with y down: y = 0.25 at a height of 800 gives
// 600. The finger id ties moves and the up event to their down event. The last branch is the up
// event, since handleEvent() passes on just three types.
void SdlDevice::handleFinger(const SDL_TouchFingerEvent& e) {
    Vec2 at{e.x * float(width_), (1.f - e.y) * float(height_)};
    int64_t id = e.fingerId;
    if (e.type == SDL_FINGERDOWN)
        live_.fingerDown(id, at);
    else if (e.type == SDL_FINGERMOTION)
        live_.fingerMove(id, at);
    else
        live_.fingerUp(id);
}

} // namespace eng
