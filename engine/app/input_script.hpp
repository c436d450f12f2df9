#pragma once
// Plain-text input scripts: one step per line, fed to the scripted input device frame by
// frame, so the game sees them as device input. docs/input-script.md has the format.
#include "engine/core/reflect.hpp"
#include "engine/core/status.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

class ScriptedDevice;
class Engine;
class Scene;

class InputScript {
public:
    struct Step {
        int line = 0;
        std::vector<std::string> words;
    };

    /// Parses a whole script; the first bad line gives "FILE:LINE: message".
    static Result<InputScript> parse(const std::string& text, const std::string& fileName);
    static Result<InputScript> load(const std::filesystem::path& file);

    /// Runs the steps due before this frame's input update. Returns an error for a step that
    /// fails at run time (an unknown wait condition, a pad that is not connected).
    Status advance(Engine& engine, ScriptedDevice& device);
    bool finished() const { return pc_ >= steps_.size() && waitFrames_ == 0; }
    bool quitRequested() const { return quit_; }
    /// Dump files the script asked for since the last call (empty string = the default file).
    std::vector<std::string> takeDumps();

    /// Named conditions for "wait until NAME" (the game registers its own). A condition is
    /// given the running scene and finds what it tests there (Scene::findFirst); without a
    /// scene it does not hold.
    using Condition = std::function<bool(const Scene&)>;
    static void addCondition(const std::string& name, Condition test);
    static void clearConditions();

private:
    Status run(const Step& s, Engine& engine, ScriptedDevice& device, bool& block);
    static bool holds(const std::string& condition, Engine& engine);
    std::string file_;
    std::vector<Step> steps_;
    size_t pc_ = 0;
    long waitFrames_ = 0;
    double waitUntilTime_ = -1;
    uint64_t waitUntilFrame_ = 0;
    std::string waitCondition_;
    int pad_ = 0;
    bool quit_ = false;
    std::vector<std::string> dumps_;
};

/// The snapshot --dump-state writes: sections the game registers fill one JSON object. A
/// writer is given the running scene and finds the components it reports there
/// (Scene::findFirst); without a scene no writer runs.
class StateDump {
public:
    using Writer = std::function<void(const Scene&, Json&)>;
    static void addWriter(Writer w);
    static void clearWriters();
    static Json snapshot(Engine& engine);
    static Status write(Engine& engine, const std::filesystem::path& file);
};

} // namespace eng
