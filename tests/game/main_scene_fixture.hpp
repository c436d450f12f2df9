#pragma once
// The main scene as the game loads it, with every service (headless) and the scripted
// keyboard and mouse, stepped at 60 frames a second.
#include "engine/app/application.hpp"
#include "engine/app/services.hpp"
#include "engine/core/core.hpp"
#include "engine/input/scripted_device.hpp"

#include <gtest/gtest.h>

namespace test {

class MainSceneTest : public ::testing::Test {
protected:
    eng::Engine engine{eng::EngineConfig{ULB_SOURCE_DIR, 0.02f}};
    eng::ScriptedDevice* device = nullptr;

    void SetUp() override {
        auto project = eng::loadProject(ULB_SOURCE_DIR); // the layer names
        ASSERT_TRUE(project.ok()) << project.status().message();
        auto services = eng::installServices(engine, serviceOptions());
        ASSERT_TRUE(services.ok()) << services.status().message();
        eng::applyProject(engine, project.value());
        device = services->scripted;
        device->setKeyboardPresent(true);
        device->setMousePresent(true);
        eng::Status s = engine.loadSceneNow("Main");
        ASSERT_TRUE(s.ok()) << s.message();
    }
    /// The services the scene runs on: headless, 1280 x 720 unless a test asks otherwise.
    virtual eng::ServiceOptions serviceOptions() const { return {}; }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.step(1.f / 60.f);
    }
    template <typename T> T* find(const std::string& id) {
        eng::GameObject* g = engine.scene()->findById(id);
        return g ? g->get<T>() : nullptr;
    }
    eng::GameObject& player() { return *engine.scene()->findById("player"); }
};

} // namespace test
