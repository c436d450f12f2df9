#pragma once
// The main scene as the game loads it (tests/fixtures/game/main.json includes it whole), with
// every service headless and the scripted keyboard and mouse, stepped at 60 frames a second.
#include "fixtures/game/game_scene.hpp"

#include <gtest/gtest.h>

namespace test {

class MainSceneTest : public ::testing::Test {
protected:
    GameScene rig;
    eng::Engine& engine = rig.engine;
    eng::ScriptedDevice* device = &rig.device;

    /// The services the scene runs on: headless, 1280 x 720 unless a test asks otherwise.
    explicit MainSceneTest(const eng::ServiceOptions& options = {}) : rig("main", options) {}

    void SetUp() override { rig.start(); }
    void step(int frames = 1) { rig.step(frames); }
    template <typename T> T* find(const std::string& id) {
        eng::GameObject* g = engine.scene()->findById(id);
        return g ? g->get<T>() : nullptr;
    }
    eng::GameObject& player() { return *engine.scene()->findById("player"); }
};

} // namespace test
