#pragma once
// An engine with the effects system, for the fx tests.
#include "../anim/media_world.hpp"
#include "engine/fx/fx_system.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/fx/video_player.hpp"

namespace fxtest {

struct World : mediatest::MediaWorld {
    eng::FxSystem* fx;

    explicit World(const std::string& videoTable = "") : MediaWorld("video") {
        if (!videoTable.empty()) writeText("assets/video/clips.json", videoTable);
        fx = &eng::FxSystem::install(engine);
        openScene();
    }
};

} // namespace fxtest
