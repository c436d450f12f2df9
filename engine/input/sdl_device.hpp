#pragma once
// The real devices, through SDL2: keyboard, mouse, game controllers (hot-plugged, keyed by
// instance id) and touch screens. The application owns SDL_Init and the event loop and
// hands every event to handleEvent().
#include "engine/input/device.hpp"

#include <SDL2/SDL.h>
#include <map>

namespace eng {

/// PS3/PS4/PS5 are the PlayStation family, Xbox 360/One the Xbox family, the rest Other.
GamepadKind gamepadKindOf(SDL_GameControllerType type);

class SdlDevice : public InputDevice {
public:
    /// Screen size in pixels, for flipping y and placing fingers (SDL gives 0..1).
    SdlDevice(int screenWidth, int screenHeight);
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    void handleEvent(const SDL_Event& e);
    /// Opens the controllers that are already attached (their added events may be gone).
    void openAttached();
    void setScreenSize(int width, int height);
    /// A keyboard and a mouse are assumed with a window; a headless run has neither.
    void setKeyboardAndMousePresent(bool on);

private:
    void handleKey(const SDL_KeyboardEvent& e);
    void handleMouse(const SDL_Event& e);
    void handleController(const SDL_Event& e);
    void handleFinger(const SDL_TouchFingerEvent& e);
    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    Vec2 screenPoint(float x, float y) const; // SDL pixels, y down -> ours

    int width_, height_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

} // namespace eng
