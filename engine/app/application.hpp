#pragma once
// The application: command line, engine set-up and the main loop.
#include "engine/core/status.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Engine;

struct AppOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<long> frames;   // quit after N frames
    std::optional<float> fixedDt; // seconds per frame instead of the real clock
    std::optional<uint64_t> seed;
    std::filesystem::path dataDir;   // preferences and saves
    std::filesystem::path assetRoot; // folder holding scenes/ and assets/
    std::string scene;               // empty: the project's boot scene
    std::filesystem::path screenshot;
    std::filesystem::path inputScript;
    std::filesystem::path dumpState;
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool gles = false;     // OpenGL ES 3.0 instead of desktop OpenGL
    bool loadSave = false; // the game restores its save once the first scene starts
    /// The game's own switches given on the command line (addSwitch), without their "--".
    std::vector<std::string> switches;
    bool hasSwitch(const std::string& name) const;
};

/// Registers a switch of the game ("--name", no value) with its line of help, before
/// runApplication parses the command line (from a constant at file scope). A name the engine
/// already uses, or one registered twice, is refused with a logged error.
void addSwitch(const std::string& name, const std::string& help);

/// Parses argv (without argv[0]); an unknown option or a bad value is an error.
Result<AppOptions> parseCommandLine(const std::vector<std::string>& args);
std::string usage();

/// Project data read from scenes/project.json: product name, boot scene, layer names and
/// the layer pairs whose colliders never meet.
struct ProjectInfo {
    std::string product = "Game";
    std::string bootScene = "StartScene";
    std::string mainScene;
    /// "ignoreLayerCollisions": [["Player", "Wind"], [12, 19]], each layer a name of "layers"
    /// or a number 0-31; every pair not listed collides.
    std::vector<std::pair<int, int>> ignoredCollisions;
};
/// Reads the project file (defaults when there is none) and sets the layer names. An error
/// names the file and the entry at fault.
Result<ProjectInfo> loadProject(const std::filesystem::path& assetRoot);
/// Hands the project's settings to the engine's services: the layer collision matrix to the
/// physics system (nothing without one).
void applyProject(Engine& engine, const ProjectInfo& project);

/// The build's version string.
const char* buildVersion();

/// Hooks a game links in: called once the engine exists, before the first scene loads.
using AppInstaller = std::function<void(Engine&, const AppOptions&)>;
void addInstaller(AppInstaller fn);

/// Parses the command line, runs the game and returns the process exit code.
int runApplication(int argc, char** argv);

} // namespace eng
