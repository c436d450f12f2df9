/*
 * Keeps one process-wide cursor state and pushes it whole to a replaceable backend whenever a
 * setter changes a value or a new backend is installed.
 */
#include "engine/app/cursor.hpp"

#include "engine/core/log.hpp"

#include <SDL2/SDL.h>

namespace eng {

namespace {
struct State {
    CursorLockMode lock = CursorLockMode::None;
    bool visible = true;
    Cursor::Backend backend;
};
State& state() {
    static State s;
    return s;
}
void apply() {
    State& s = state();
    if (s.backend) s.backend(s.lock == CursorLockMode::Locked, s.visible);
}
} // namespace

void Cursor::setLockState(CursorLockMode mode) {
    if (state().lock == mode) return;
    state().lock = mode;
    apply();
}

CursorLockMode Cursor::lockState() {
    return state().lock;
}

void Cursor::setVisible(bool visible) {
    if (state().visible == visible) return;
    state().visible = visible;
    apply();
}

bool Cursor::visible() {
    return state().visible;
}

void Cursor::setBackend(Backend backend) {
    state().backend = std::move(backend);
    // A new backend gets the current state at once, so settings made before the window existed
    // still reach it.
    apply();
}

void Cursor::attachWindow(SDL_Window* window) {
    if (!window) return setBackend(nullptr);
    setBackend([](bool locked, bool visible) {
        // Relative mode hides the cursor and keeps reporting motion at the window's edges.
        if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0 && locked)
            Log::warning(str("cursor lock unavailable: ", SDL_GetError()));
        // Showing needs both flags: visible true while locked still disables the cursor, and
        // unlocking brings it back.
        SDL_ShowCursor(visible && !locked ? SDL_ENABLE : SDL_DISABLE);
    });
}

} // namespace eng
