#pragma once
// An engine with the animation system, for the animation tests.
#include "engine/anim/animation_system.hpp"
#include "engine/anim/animator.hpp"
#include "media_world.hpp"

#include <gtest/gtest.h>

namespace animtest {

struct World : mediatest::MediaWorld {
    eng::AnimationSystem* anim;

    World() : MediaWorld("animation") {
        anim = &eng::AnimationSystem::install(engine);
        openScene();
    }
    /// An animator on a new object, driven by a controller parsed from `json`.
    eng::Animator& animator(const std::string& json, const std::string& name = "anim") {
        auto c = eng::AnimatorController::parse("test", json);
        EXPECT_TRUE(c) << c.status().message();
        auto* a = object(name).addComponent<eng::Animator>();
        a->setController(c.value());
        return *a;
    }
    void writeController(const std::string& name, const std::string& json) {
        writeText("assets/animation/" + name + ".json", json);
    }
};

} // namespace animtest
