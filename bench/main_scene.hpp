#pragma once
// The main scene as the game loads it, headless, with the scripted keyboard and mouse, for the
// benchmarks that time whole frames of it.
#include "engine/app/application.hpp"
#include "engine/app/services.hpp"
#include "engine/core/core.hpp"
#include "engine/input/scripted_device.hpp"

#include <benchmark/benchmark.h>

namespace bench {

class MainScene {
public:
    eng::Engine engine{eng::EngineConfig{ULB_SOURCE_DIR, 0.02f}};
    eng::ScriptedDevice* device = nullptr;

    /// Loads it; on failure the benchmark is skipped with a message and false is returned.
    bool load(benchmark::State& state) {
        eng::loadProject(ULB_SOURCE_DIR);
        auto services = eng::installServices(engine, {});
        if (!services.ok() || !engine.loadSceneNow("Main").ok()) {
            state.SkipWithError("the main scene did not load");
            return false;
        }
        device = services->scripted;
        device->setKeyboardPresent(true);
        device->setMousePresent(true);
        return true;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.step(1.f / 60.f);
    }
    template <typename T> T* find(const std::string& id) {
        eng::GameObject* g = engine.scene()->findById(id);
        return g ? g->get<T>() : nullptr;
    }
};

} // namespace bench
