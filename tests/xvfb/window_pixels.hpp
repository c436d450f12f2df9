#pragma once
// Reads a window back from the X server, apart from the GL code (Xlib's macros stay here).
#include "engine/render/draw2d.hpp"

struct SDL_Window;

namespace eng::test {

/// What the X server shows in the window, rows bottom-up like a screenshot; empty when the
/// window is not an X11 one or the server gives no image of it.
render::Image2D windowPixels(SDL_Window* window);

} // namespace eng::test
