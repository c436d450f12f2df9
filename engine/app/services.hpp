#pragma once
// Puts every engine service into an engine, for the game executable and for tests that drive
// real scenes: input, widgets, physics, navigation, animation, particles, audio, rendering
// and the preference flush at quit.
#include "engine/core/status.hpp"

#include <filesystem>
#include <string>

namespace eng {

class Engine;
class ScriptedDevice;
class SdlDevice;

struct ServiceOptions {
    bool headless = true; // null renderer, silent audio, no SDL devices
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool gles = false; // the window draws through OpenGL ES 3.0
    std::string title = "Game";
    std::filesystem::path navCache; // empty: no navigation cache on disk
};

struct Services {
    ScriptedDevice* scripted = nullptr; // always there: tests and input scripts drive it
    SdlDevice* sdl = nullptr;           // with a window
};

/// Adds the services in frame order; fails when the window cannot open.
Result<Services> installServices(Engine& engine, const ServiceOptions& options);

} // namespace eng
