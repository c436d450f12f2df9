/*
 * Feeds argument lists to the command-line parser and checks the options, the error text and the
 * game's own switches that come back. A parse yields either options or a status with a message, so
 * the tests check for success before they read the options. Switches live in a registry shared by
 * the parser and the usage text, and nothing here takes the added ones out again.
 */
#include "engine/app/application.hpp"
#include "engine/core/log.hpp"

#include <gtest/gtest.h>

using eng::parseCommandLine;

TEST(CommandLine, ParsesEveryOption) {
    auto r = parseCommandLine({"--headless", "--frames", "120", "--fixed-dt", "0.02", "--seed",
                               "42", "--data-dir", "/tmp/d", "--scene", "Main", "--width", "640",
                               "--height", "360", "--screenshot", "out.png", "--gles"});
    ASSERT_TRUE(r.ok()) << r.status().message();
    const eng::AppOptions& o = r.value();
    EXPECT_TRUE(o.headless);
    // The frame count, step and seed may be unset, hence the dereference; width and height are
    // plain values.
    EXPECT_EQ(*o.frames, 120);
    EXPECT_FLOAT_EQ(*o.fixedDt, 0.02f);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.scene, "Main");
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_TRUE(o.gles);
    EXPECT_FALSE(parseCommandLine({})->gles) << "desktop OpenGL by default";
}

TEST(CommandLine, RejectsUnknownOptionsAndBadValues) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames: needs a frame count"},
        {{"--frames", "ten"}, "--frames: needs a frame count"},
        {{"--frames", "-1"}, "--frames: needs a frame count"},
        {{"--fixed-dt", "0"}, "--fixed-dt: needs seconds"},
        {{"--fixed-dt", "abc"}, "--fixed-dt: needs seconds"},
        {{"--seed", "-3"}, "--seed: needs a number"},
        {{"--scene"}, "--scene: needs a value"},
        {{"--width", "10"}, "--width: needs pixels from 64 to 16384"},
        {{"--height", "20000"}, "--height: needs pixels from 64 to 16384"},
    };
    // A missing value and an unreadable one give the same message. Numbers that parse can still be
    // refused: a step of 0, a width of 10 (below 64), a height of 20000 (above 16384).
    for (auto& c : cases) {
        auto r = parseCommandLine(c.args);
        ASSERT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.status().message().find(c.message), std::string::npos) << r.status().message();
        EXPECT_NE(r.status().message().find("usage:"), std::string::npos);
    }
}

TEST(CommandLine, TakesTheGamesOwnSwitchesAndRefusesClashingOnes) {
    eng::addSwitch("test-switch", "a switch of the test");
    eng::addSwitch("test-other", "another one");
    auto r = parseCommandLine({"--test-switch", "--headless", "--test-switch"});
    ASSERT_TRUE(r.ok()) << r.status().message();
    EXPECT_TRUE(r->hasSwitch("test-switch"));
    EXPECT_FALSE(r->hasSwitch("test-other"));
    EXPECT_EQ(r->switches.size(), 1u) << "given twice, listed once";
    EXPECT_TRUE(r->headless);
    EXPECT_NE(eng::usage().find("--test-switch"), std::string::npos);
    EXPECT_NE(eng::usage().find("a switch of the test"), std::string::npos);
    // One letter short of a registered switch: names must match whole, a prefix is not enough.
    EXPECT_FALSE(parseCommandLine({"--test-switc"}).ok());

    // Counted from here, since earlier tests in the process may have logged errors too.
    int antes = eng::Log::errorCount();
    eng::addSwitch("headless", "the engine's own");
    eng::addSwitch("test-switch", "again");
    EXPECT_EQ(eng::Log::errorCount(), antes + 2);
    // The refused switch has not shadowed the engine's option, so --headless does not show up
    // among the switches.
    EXPECT_EQ(parseCommandLine({"--headless"})->switches.size(), 0u);
}
