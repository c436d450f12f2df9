#pragma once
// A headless engine for the game's component tests: input from a scripted device, physics,
// the project's layer names, and a scene built in code, stepped at 60 frames a second.
#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_device.hpp"
#include "engine/physics/physics_system.hpp"

#include <memory>
#include <string>

namespace test {

inline constexpr float kFrame = 1.f / 60.f;

class GameRig {
public:
    eng::Engine engine;
    eng::InputSystem& input;
    eng::ScriptedDevice& device;
    eng::PhysicsSystem& physics;

    GameRig()
        : engine(eng::EngineConfig{ULB_SOURCE_DIR, 0.02f}),
          input(engine.addSystem(std::make_unique<eng::InputSystem>())),
          device(input.addDevice(std::make_unique<eng::ScriptedDevice>())),
          physics(engine.addSystem(std::make_unique<eng::PhysicsSystem>())),
          building_(std::make_unique<eng::Scene>(engine, "test")) {
        useProjectLayers();
        device.setKeyboardPresent(true);
        device.setMousePresent(true);
    }

    /// The scene being built, then the live one.
    eng::Scene& scene() { return building_ ? *building_ : *engine.scene(); }

    eng::GameObject& make(const std::string& name, eng::GameObject* parent = nullptr) {
        return scene().createObject(name, parent ? &parent->transform() : nullptr);
    }
    template <typename T> T& add(eng::GameObject& obj) { return *obj.addComponent<T>(); }

    /// Activates the scene and runs the frame in which every component starts.
    void start() {
        engine.activateScene(std::move(building_));
        step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.step(kFrame);
    }
    /// Frames enough for `seconds` of real time (rounded up).
    void seconds(float s) { step(int(s / kFrame + 0.999f)); }

private:
    static void useProjectLayers() {
        auto project =
            eng::SceneLoader::readJson(std::string(ULB_SOURCE_DIR) + "/scenes/project.json");
        if (!project) return;
        for (auto& [name, layer] : project.value()["layers"].items())
            eng::Layers::set(layer.get<int>(), name);
    }

    std::unique_ptr<eng::Scene> building_;
};

} // namespace test
