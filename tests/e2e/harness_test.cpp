// The real executable driven by input scripts, headless, with fixed dt and seed.
#include "engine/core/reflect.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;
    eng::Json dump;
    std::string dumpText;
    std::map<std::string, eng::Json> steps; // dumps the script wrote by name ("dump held.json")
};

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
Outcome run(const std::string& options, const std::string& tag) {
    fs::path dir = scratch(tag);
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

/// An input script played in the main scene, started directly.
Outcome play(const std::string& script, const std::string& tag) {
    return run("--scene Main --seed 7 --frames 2000 --input-script " +
                   quote(std::string(ULB_SOURCE_DIR) + "/tests/e2e/scripts/" + script),
               tag);
}

/// The executable started without --scene, in the boot scene, for `frames` frames.
Outcome boot(const std::string& tag, const fs::path& assets, long frames) {
    return run("--seed 3 --frames " + std::to_string(frames) +
                   (assets.empty() ? "" : " --assets " + quote(assets)),
               tag);
}

eng::Vec3 vec(const eng::Json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

} // namespace

TEST(Playthrough, WalkingForwardAndTurningMovesTheDumpedPose) {
    Outcome idle = play("idle.txt", "idle");
    Outcome walk = play("walk.txt", "walk");
    ASSERT_EQ(idle.exitCode, 0) << idle.output;
    ASSERT_EQ(walk.exitCode, 0) << walk.output;
    ASSERT_TRUE(walk.dump.contains("player")) << walk.dumpText;
    eng::Vec3 from = vec(idle.dump["player"]["position"]);
    eng::Vec3 to = vec(walk.dump["player"]["position"]);
    float yawBefore = idle.dump["player"]["rotation"][1].get<float>();
    float yawAfter = walk.dump["player"]["rotation"][1].get<float>();
    // Two seconds of walking along the start heading, then a turn to the right.
    eng::Vec3 heading = eng::math::fromEuler(0, yawBefore, 0) * eng::math::Forward;
    float along = glm::dot(to - from, heading);
    EXPECT_GT(along, 2.f) << "from " << eng::math::toString(from) << " to "
                          << eng::math::toString(to);
    EXPECT_LT(glm::length((to - from) - heading * along), 0.5f); // no drift sideways
    EXPECT_GT(eng::math::deltaAngle(yawBefore, yawAfter), 5.f);  // turned right
    EXPECT_EQ(walk.dump["frame"], 171);
}

TEST(Playthrough, SameScriptSeedAndDtGiveIdenticalDumps) {
    Outcome a = play("walk.txt", "a");
    Outcome b = play("walk.txt", "b");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_FALSE(a.dumpText.empty());
    EXPECT_EQ(a.dumpText, b.dumpText);
}

TEST(Playthrough, AMalformedLineStopsWithItsFileAndLine) {
    Outcome r = play("bad.txt", "bad");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("bad.txt:2: unknown key 'Spaec'"), std::string::npos) << r.output;
    EXPECT_TRUE(r.dumpText.empty()); // stopped before the first frame
}

TEST(Playthrough, TheLampIsTakenFromTheCounterCycledThroughTheSlotsAndDropped) {
    Outcome r = play("lamp.txt", "lamp");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* step : {"picked.json", "away.json", "held.json"})
        ASSERT_TRUE(r.steps.count(step)) << step << "\n" << r.output;
    const eng::Json& picked = r.steps["picked.json"]["player"];
    EXPECT_EQ(picked["Slot"][0], "Lampara") << picked.dump();
    EXPECT_EQ(picked["ActiveSlot"], 0);
    EXPECT_TRUE(r.steps["picked.json"]["saved"]["lampara"]["ObjetoScript"]["EnInventario"]);
    const eng::Json& away = r.steps["away.json"]["player"];
    EXPECT_EQ(away["ActiveSlot"], 0) << "cycled past the only item";
    EXPECT_EQ(away["Slot"][0], "Lampara");
    const eng::Json& held = r.steps["held.json"]["player"];
    EXPECT_EQ(held["ActiveSlot"], 1);
    EXPECT_EQ(held["currentObj"], "Lampara");
    const eng::Json& after = r.dump["player"];
    EXPECT_EQ(after["Slot"], eng::Json::parse("[null, null, null, null]"));
    EXPECT_EQ(after["ActiveSlot"], 0);
    EXPECT_FALSE(r.dump["saved"]["lampara"]["ObjetoScript"]["EnInventario"]);
}

TEST(Boot, TheGameStartsInTheBootSceneAndReachesTheMainScene) {
    Outcome r = boot("boot", {}, 240); // at most 2 s of the first text, then the load
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.dump.contains("scene")) << r.dumpText;
    EXPECT_EQ(r.dump["scene"], "Main");
    EXPECT_TRUE(r.dump.contains("player"));
}

TEST(Boot, AMissingOrDamagedMainSceneEndsWithAnErrorNamingTheFile) {
    struct Case {
        const char* target;
        const char* text; // null: no file
        const char* message;
    } cases[] = {{"Falta", nullptr, "Falta.json"}, {"Roto", "{ \"objects\": [ ", "Roto.json:1"}};
    for (const Case& c : cases) {
        fs::path assets = scratch(std::string("assets_") + c.target);
        fs::create_directories(assets / "scenes");
        const fs::path real = fs::path(ULB_SOURCE_DIR) / "scenes";
        fs::copy_file(real / "project.json", assets / "scenes" / "project.json");
        std::ifstream in(real / "StartScene.json");
        std::stringstream boot;
        boot << in.rdbuf();
        std::string text = boot.str();
        size_t at = text.find("\"SceneToLoad\": \"Main\"");
        ASSERT_NE(at, std::string::npos) << "the boot scene names its main scene";
        text.replace(at, std::string("\"SceneToLoad\": \"Main\"").size(),
                     std::string("\"SceneToLoad\": \"") + c.target + "\"");
        std::ofstream(assets / "scenes" / "StartScene.json") << text;
        if (c.text) std::ofstream(assets / "scenes" / (std::string(c.target) + ".json")) << c.text;
        Outcome r = ::boot(std::string("fail_") + c.target, assets, 600);
        EXPECT_NE(r.exitCode, 0) << c.target << ": " << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.target << ": " << r.output;
        size_t errors = 0;
        for (size_t at = r.output.find("[error]"); at != std::string::npos;
             at = r.output.find("[error]", at + 1))
            ++errors;
        EXPECT_EQ(errors, 1u) << c.target << ": one error, not a bar waiting forever\n" << r.output;
        fs::remove_all(assets);
    }
}
