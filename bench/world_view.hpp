#pragma once
// Frames of the greybox world seen from a standing player's eyes, at 1280 x 720, through
// desktop OpenGL or OpenGL ES; shared by bench/world and bench/render. Needs a window (run
// under Xvfb with LIBGL_ALWAYS_SOFTWARE=1). "frame_ms_median" is the median per-frame time,
// each frame finished with glFinish.
#include "engine/app/application.hpp"
#include "engine/app/services.hpp"
#include "engine/core/core.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <epoxy/gl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace bench {

inline const std::string WorldFile = std::string(ULB_SOURCE_DIR) + "/scenes/world/world.json";

inline std::filesystem::path scratchCache() {
    return std::filesystem::temp_directory_path() / ("ulb_world_bench_" + std::to_string(getpid()));
}

inline eng::Status loadWorld(eng::Engine& engine) {
    auto world = std::make_unique<eng::Scene>(engine, "World");
    if (eng::Status s = engine.loader().loadInto(*world, WorldFile); !s) return s;
    engine.activateScene(std::move(world));
    return eng::Status::Ok();
}

/// Tilts the eye a hundredth of a degree up or down, as a standing player's head does, so every
/// frame draws the world again (an unchanged view reuses the last frame's image).
inline void sway(eng::Transform& eye, int frame) {
    eye.setRotation(eye.rotation() * eng::math::fromEuler(frame % 2 ? 0.01f : -0.01f, 0, 0));
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline void worldFrames(benchmark::State& state, const eng::Vec3& eye, float yaw,
                        bool gles = false) {
    using Clock = std::chrono::steady_clock;
    eng::Engine engine{eng::EngineConfig{ULB_SOURCE_DIR}};
    eng::ServiceOptions o;
    o.headless = false;
    o.gles = gles;
    o.navCache = scratchCache();
    auto services = eng::loadProject(ULB_SOURCE_DIR)
                        ? eng::installServices(engine, o)
                        : eng::Result<eng::Services>(eng::Status::Error("no project"));
    if (!services) {
        state.SkipWithError(services.status().message().c_str());
        return;
    }
    if (eng::Status s = loadWorld(engine); !s) {
        state.SkipWithError(s.message().c_str());
        return;
    }
    auto* rs = engine.system<eng::render::RenderSystem>();
    rs->setTargetFrameRate(0);
    rs->setVsync(false);
    eng::GameObject& eyeObj = engine.scene()->createObject("Eye");
    auto* cam = eyeObj.addComponent<eng::render::Camera>();
    cam->isMain = true; // as the player's camera: 62 degrees, 250 m (just past the fog's end)
    cam->fieldOfView = 62;
    cam->nearClipPlane = 0.05f;
    cam->farClipPlane = 250;
    eyeObj.transform().setPosition(eye);
    eyeObj.transform().setRotation(eng::math::fromEuler(4, yaw, 0));
    for (int i = 0; i < 5; ++i)
        engine.step(1 / 60.f); // uploads, first-use compiles
    glFinish();
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        sway(eyeObj.transform(), int(ms.size()));
        SDL_PumpEvents();
        engine.step(1 / 60.f);
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::filesystem::remove_all(o.navCache);
    state.counters["frame_ms_median"] = median(ms);
}

} // namespace bench
