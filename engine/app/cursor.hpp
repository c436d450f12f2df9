#pragma once
// The mouse cursor: locked (held in the window, hidden, the mouse reporting motion only) or
// free, and shown or hidden. The state is process-wide and outlives scene loads. With a
// window it is applied through SDL (locked = relative mouse mode); headless it is only kept.
#include <functional>

struct SDL_Window;

namespace eng {

enum class CursorLockMode { None, Locked };

class Cursor {
public:
    static void setLockState(CursorLockMode mode);
    static CursorLockMode lockState();
    static bool locked() { return lockState() == CursorLockMode::Locked; }
    static void setVisible(bool visible);
    static bool visible();

    /// Applies the state to this window from now on (null: headless, state only).
    static void attachWindow(SDL_Window* window);
    /// Where the state goes when it changes; attachWindow installs SDL's. Tests use their own.
    using Backend = std::function<void(bool locked, bool visible)>;
    static void setBackend(Backend backend);
};

} // namespace eng
