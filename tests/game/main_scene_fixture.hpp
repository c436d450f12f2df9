#pragma once
// The main scene in play (tests/fixtures/game/play.json: the scene whole with its menu's object
// off), with every service headless and the scripted keyboard and mouse, stepped at 60 frames a
// second. MenuSceneTest starts it as the game does (main.json), in the main menu.
#include "fixtures/game/game_scene.hpp"

#include <gtest/gtest.h>

namespace test {

class MainSceneTest : public ::testing::Test {
protected:
    GameScene rig;
    eng::Engine& engine = rig.engine;
    eng::ScriptedDevice* device = &rig.device;

    /// The services the scene runs on: headless, 1280 x 720 unless a test asks otherwise.
    explicit MainSceneTest(const eng::ServiceOptions& options = {},
                           const std::string& fixture = "play")
        : rig(fixture, options) {}

    void SetUp() override { rig.start(); }
    void step(int frames = 1) { rig.step(frames); }
    template <typename T> T* find(const std::string& id) {
        eng::GameObject* g = engine.scene()->findById(id);
        return g ? g->get<T>() : nullptr;
    }
    eng::GameObject& player() { return *engine.scene()->findById("player"); }
};

} // namespace test
