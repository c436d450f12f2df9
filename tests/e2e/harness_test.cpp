// The real executable driven by input scripts, headless, with fixed dt and seed.
#include "engine/core/reflect.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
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

Outcome play(const std::string& script, const std::string& tag) {
    fs::path dir = scratch(tag);
    fs::path dump = dir / "state.json";
    std::string cmd = quote(ULB_GAME_EXE) + " --headless --scene Main --fixed-dt 0.0166666667 --seed 7" +
                      " --frames 2000 --data-dir " + quote(dir.string()) + " --input-script " +
                      quote(std::string(ULB_SOURCE_DIR) + "/tests/e2e/scripts/" + script) +
                      " --dump-state " + quote(dump.string()) + " 2>&1";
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
    fs::remove_all(dir);
    return r;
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
