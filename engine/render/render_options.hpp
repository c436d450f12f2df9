#pragma once
// The render parts of the command line, and the render system they ask for.
//   --headless            no window, no GL (the null renderer)
//   --width N --height N  window size (default 1280 x 720)
//   --fullscreen          start full screen
//   --gles                draw through OpenGL ES 3.0 instead of desktop OpenGL 3.3 core
//   --vsync               vertical sync on (off by default)
//   --screenshot FILE     write the frame to FILE (PNG) after the render of frame --frames
//   --frames N            (default 1)
#include "engine/render/render_system.hpp"

#include <string>
#include <vector>

namespace eng::render {

struct RenderOptions {
    bool headless = false;
    WindowOptions window;
    std::string screenshot;
    int frames = 1;
};

/// Reads the options above and ignores every other argument; a bad number is an error.
Result<RenderOptions> parseRenderOptions(const std::vector<std::string>& args);

/// A render system on the null renderer (headless) or a window; schedules the screenshot.
Result<std::unique_ptr<RenderSystem>> createRenderSystem(const RenderOptions& options);

} // namespace eng::render
