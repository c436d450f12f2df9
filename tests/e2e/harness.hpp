#pragma once
// The playthrough tests' helpers: runs of the real executable, headless at a fixed dt, driven by
// input scripts (tests/e2e/scripts) and judged by their state dumps.
#include "engine/core/reflect.hpp"
#include "engine/core/scene.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string output;
    eng::Json dump;
    std::string dumpText;
    std::map<std::string, eng::Json> steps; // dumps the script wrote by name ("dump held.json")
};

/// A fresh scratch folder of this test run.
fs::path scratch(const std::string& name);
std::string quote(const std::string& s);

/// The executable, headless at a fixed dt, with its own data folder and a state dump at the end;
/// `setup` prepares the data folder first.
Outcome run(const std::string& options, const std::string& tag,
            const std::function<void(const fs::path&)>& setup = {});

/// A data root whose scenes/ holds every real scene file and "Play": the main scene with its
/// menu's object off, as a new game leaves it.
const fs::path& playRoot();
/// An input script (a path, or a file of tests/e2e/scripts) played in "Play".
Outcome playFile(const fs::path& script, const std::string& tag);
Outcome play(const std::string& script, const std::string& tag);
/// A script made of a file's steps followed by `more`, played in "Play".
Outcome playFrom(const std::string& prefix, const std::string& more, const std::string& tag);
/// A script played in the main scene as the game starts it, in the main menu.
Outcome playMenu(const std::string& script, const std::string& tag, long frames,
                 const std::function<void(const fs::path&)>& setup = {});
/// The executable started without --scene, in the boot scene.
Outcome boot(const std::string& tag, const fs::path& assets, long frames);

/// A data root whose scenes are the real ones plus one fixture of tests/e2e/scenes (which
/// includes the main scene and overrides flags and poses). The caller removes it.
fs::path assetsWith(const std::string& fixture);
/// A script played in a fixture of tests/e2e/scenes, 2000 frames at seed 7.
Outcome playFileInScene(const std::string& scene, const fs::path& script, const std::string& tag);
Outcome playInScene(const std::string& scene, const std::string& script, const std::string& tag);
/// A script of tests/e2e/scripts played in a fixture for `frames` frames at seed 5.
Outcome playCreature(const std::string& fixture, const std::string& script, long frames,
                     const std::string& tag);

/// Runs kept in one folder, which is also their data folder (for save and load across runs).
std::string commandIn(const fs::path& dir, const std::string& options);
/// Runs to the end; the dump it wrote, or null.
eng::Json runIn(const fs::path& dir, const std::string& options);
/// Starts it and kills it (SIGKILL, no quit) once `done` holds, within a minute.
bool killWhen(const fs::path& dir, const std::string& options, bool (*done)(const fs::path&));

/// A save file made from a fresh run's saved fields, changed by `edit`.
void writeSave(const fs::path& file, const eng::Json& saved, void (*edit)(eng::Json&));
/// Preferences as an earlier run left them, written into a data folder.
void Preferencias(const fs::path& dir, const std::vector<std::pair<std::string, int>>& claves);
/// A later run in English with a save file on disk; "Reint" as given.
void ConGuardado(const fs::path& dir, int reint);

eng::Vec3 vec(const eng::Json& j);
size_t count(const std::string& text, const std::string& what);
/// The English text of a field of a class's text file (assets/texts), aliases followed.
std::string Ingles(const std::string& clase, std::string key);

} // namespace e2e
