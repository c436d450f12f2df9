// The helpers of the playthrough tests: the real executable, headless at a fixed dt, driven by
// input scripts, and the data folders and scenes it runs from.
#include "harness.hpp"

#include "engine/persist/document.hpp"
#include "engine/persist/preferences.hpp"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {

fs::path scratch(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("ulb_e2e_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

std::string quote(const std::string& s) {
    return "'" + s + "'";
}

/// The executable, headless at a fixed dt, with its own data folder and a state dump at the end.
Outcome run(const std::string& options, const std::string& tag,
            const std::function<void(const fs::path&)>& setup) {
    fs::path dir = scratch(tag);
    if (setup) setup(dir);
    fs::path dump = dir / "state.json";
    // From the scratch folder, so that the script's named dumps land there.
    std::string cmd = "cd " + quote(dir.string()) + " && " + quote(ULB_GAME_EXE) +
                      " --headless --fixed-dt 0.0166666667 " + options + " --data-dir " +
                      quote(dir.string()) + " --dump-state " + quote(dump.string()) + " 2>&1";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p))
        r.output.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dump);
    std::stringstream ss;
    ss << in.rdbuf();
    r.dumpText = ss.str();
    if (!r.dumpText.empty()) r.dump = eng::Json::parse(r.dumpText, nullptr, false);
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json" || entry.path() == dump) continue;
        std::ifstream step(entry.path());
        r.steps[entry.path().filename().string()] = eng::Json::parse(step, nullptr, false);
    }
    fs::remove_all(dir);
    return r;
}

/// A scratch data root whose scenes/ links every real scene file and whose assets/ is the real
/// one; the caller adds its own scene beside them.
static fs::path linkedRoot(const std::string& name) {
    fs::path root = scratch(name);
    const fs::path real(ULB_SOURCE_DIR);
    fs::create_directory_symlink(real / "assets", root / "assets");
    fs::create_directories(root / "scenes");
    for (const fs::directory_entry& e : fs::directory_iterator(real / "scenes"))
        fs::create_symlink(e.path(), root / "scenes" / e.path().filename());
    return root;
}

/// The root of "Play": the main scene whole with its menu's object off, as a new game leaves it
/// once the menu is gone. Made once per run of the tests.
struct PlayRoot {
    fs::path path;
    ~PlayRoot() { fs::remove_all(path); }
};

const fs::path& playRoot() {
    static const PlayRoot root{[] {
        fs::path r = linkedRoot("play_root");
        std::ofstream(r / "scenes" / "Play.json")
            << "{ \"include\": [\"Main.json\"],\n"
               "  \"override\": [ { \"id\": \"mainMenu\", \"active\": false } ] }\n";
        return r;
    }()};
    return root.path;
}

/// An input script played in the main scene in play (no menu), started directly.
Outcome playFile(const fs::path& script, const std::string& tag) {
    return run("--assets " + quote(playRoot().string()) +
                   " --scene Play --seed 7 --frames 2000 --input-script " + quote(script.string()),
               tag);
}

/// An input script played in the main scene as the game starts it, in the main menu; `setup`
/// prepares the data folder first (preferences, a save).
Outcome playMenu(const std::string& script, const std::string& tag, long frames,
                 const std::function<void(const fs::path&)>& setup) {
    fs::path file = fs::path(ULB_SOURCE_DIR) / "tests/e2e/scripts" / script;
    return run("--scene Main --seed 7 --frames " + std::to_string(frames) + " --input-script " +
                   quote(file.string()),
               tag, setup);
}

Outcome play(const std::string& script, const std::string& tag) {
    return playFile(fs::path(ULB_SOURCE_DIR) / "tests/e2e/scripts" / script, tag);
}

/// The executable started without --scene, in the boot scene, for `frames` frames.
Outcome boot(const std::string& tag, const fs::path& assets, long frames) {
    return run("--seed 3 --frames " + std::to_string(frames) +
                   (assets.empty() ? "" : " --assets " + quote(assets)),
               tag);
}

/// A script made of a file's steps followed by more, written to a scratch file.
Outcome playFrom(const std::string& prefix, const std::string& more, const std::string& tag) {
    std::ifstream in(fs::path(ULB_SOURCE_DIR) / "tests/e2e/scripts" / prefix);
    std::stringstream ss;
    ss << in.rdbuf() << more;
    fs::path file = scratch(tag + "_script") / "script.txt";
    std::ofstream(file) << ss.str();
    Outcome r = playFile(file, tag);
    fs::remove_all(file.parent_path());
    return r;
}

/// The executable headless in `dir`, which is also its data folder (kept between runs).
std::string commandIn(const fs::path& dir, const std::string& options) {
    return "cd " + quote(dir.string()) + " && exec " + quote(ULB_GAME_EXE) +
           " --headless --fixed-dt 0.0166666667 --scene Main --seed 7 " + options + " --data-dir " +
           quote(dir.string()) + " > " + quote((dir / "out.txt").string()) + " 2>&1";
}

/// Runs to the end; the dump it wrote, or null.
eng::Json runIn(const fs::path& dir, const std::string& options) {
    fs::remove(dir / "state.json");
    std::system(
        commandIn(dir, options + " --dump-state " + quote((dir / "state.json").string())).c_str());
    std::ifstream in(dir / "state.json");
    return in ? eng::Json::parse(in, nullptr, false) : eng::Json();
}

/// Starts it and kills it (SIGKILL, no quit) once `done` holds, within a minute.
bool killWhen(const fs::path& dir, const std::string& options, bool (*done)(const fs::path&)) {
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", commandIn(dir, options).c_str(), (char*)nullptr);
        _exit(127);
    }
    bool seen = false;
    for (int i = 0; i < 600 && !seen; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        seen = done(dir);
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return seen && WIFSIGNALED(status);
}

/// A save file made from a fresh run's saved fields, changed by `edit`.
void writeSave(const fs::path& file, const eng::Json& saved, void (*edit)(eng::Json&)) {
    eng::Json objects = eng::Json::object();
    for (const auto& [id, classes] : saved.items())
        for (const auto& [cls, fields] : classes.items())
            objects[id][cls] = eng::Json::array({fields});
    edit(objects);
    std::ofstream(file, std::ios::binary) << eng::encodeDocument("save", {{"objects", objects}});
}

/// An asset root whose scenes are the real ones plus one fixture of tests/e2e/scenes, which
/// includes the main scene and overrides only flags and poses.
fs::path assetsWith(const std::string& fixture) {
    fs::path root = linkedRoot("assets_" + fixture);
    fs::copy_file(fs::path(ULB_SOURCE_DIR) / "tests/e2e/scenes" / (fixture + ".json"),
                  root / "scenes" / (fixture + ".json"));
    return root;
}

/// An input script (a path) played in a scene of tests/e2e/scenes, which may include the real
/// scenes, from a data root that holds the real scenes and that one.
Outcome playFileInScene(const std::string& scene, const fs::path& script, const std::string& tag) {
    fs::path root = assetsWith(scene);
    Outcome r = run("--assets " + quote(root.string()) + " --scene " + scene +
                        " --seed 7 --frames 2000 --input-script " + quote(script.string()),
                    tag);
    fs::remove_all(root);
    return r;
}

Outcome playInScene(const std::string& scene, const std::string& script, const std::string& tag) {
    return playFileInScene(scene, fs::path(ULB_SOURCE_DIR) / "tests/e2e/scripts" / script, tag);
}

eng::Vec3 vec(const eng::Json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

/// Preferences as an earlier run left them, written into a data folder.
void Preferencias(const fs::path& dir, const std::vector<std::pair<std::string, int>>& claves) {
    eng::Preferences p;
    ASSERT_TRUE(p.open(dir / "preferences.json").ok());
    for (const auto& [clave, valor] : claves)
        p.setInt(clave, valor);
    ASSERT_TRUE(p.flush().ok());
}

/// A later run in English with a save file on disk; "Reint" as given.
void ConGuardado(const fs::path& dir, int reint) {
    Preferencias(dir, {{"idioma", 1}, {"PrimeraVez", 1}, {"Reint", reint}});
    std::ofstream(dir / "UlbrentezaSave.es3") << "{}";
}

Outcome playCreature(const std::string& fixture, const std::string& script, long frames,
                     const std::string& tag) {
    fs::path assets = assetsWith(fixture);
    fs::path file = fs::path(ULB_SOURCE_DIR) / "tests/e2e/scripts" / script;
    Outcome r =
        run("--assets " + quote(assets.string()) + " --scene " + fixture + " --seed 5 --frames " +
                std::to_string(frames) + " --input-script " + quote(file.string()),
            tag);
    fs::remove_all(assets);
    return r;
}

std::string Ingles(const std::string& clase, std::string key) {
    auto j =
        eng::SceneLoader::readJson(fs::path(ULB_SOURCE_DIR) / "assets/texts" / (clase + ".json"));
    if (!j.ok()) return "";
    while (j.value()[key].is_string())
        key = j.value()[key].get<std::string>();
    return j.value()[key][1].get<std::string>();
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace e2e
