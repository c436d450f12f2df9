#pragma once
// An engine with an input system fed by a scripted device, stepped at 60 frames a second.
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_device.hpp"

#include <memory>

namespace test {

struct InputRig {
    eng::Engine engine;
    eng::InputSystem& input;
    eng::ScriptedDevice& device;

    InputRig()
        : input(engine.addSystem(std::make_unique<eng::InputSystem>())),
          device(input.addDevice(std::make_unique<eng::ScriptedDevice>())) {}

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.step(1.f / 60.f);
    }
};

} // namespace test
