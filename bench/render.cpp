// Frame times of the window renderer: the greybox room fixture and a field of 2,000
// greybox objects, 1280 x 720. Run under Xvfb with Mesa's software renderer:
//   xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 build/<dir>/bench/render
// "frame_ms_median" is the median of the per-frame times (each frame finished with glFinish).
#include "engine/core/engine.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "tests/engine/render/room_fixture.hpp"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <epoxy/gl.h>
#include <vector>

namespace {

using namespace eng;
using namespace eng::render;

RenderSystem* openWindow(Engine& engine, benchmark::State& state) {
    WindowOptions o;
    o.title = "render bench";
    auto gl = GlRenderer::create(o);
    if (!gl) {
        state.SkipWithError(gl.status().message().c_str());
        return nullptr;
    }
    auto& rs = engine.addSystem(std::make_unique<RenderSystem>(std::move(gl.value())));
    rs.setTargetFrameRate(0);
    rs.setVsync(false);
    return &rs;
}

void measureFrames(Engine& engine, benchmark::State& state) {
    for (int i = 0; i < 5; ++i)
        engine.step(1 / 60.f); // uploads, first-use compiles
    glFinish();
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        SDL_PumpEvents();
        engine.step(1 / 60.f);
        glFinish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) state.counters["frame_ms_median"] = ms[ms.size() / 2];
}

void BM_RoomFixtureFrame(benchmark::State& state) {
    Engine engine;
    if (!openWindow(engine, state)) return;
    auto room = fixture::buildRoom(engine);
    engine.activateScene(std::move(room.scene));
    measureFrames(engine, state);
}
BENCHMARK(BM_RoomFixtureFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

void BM_GreyboxFieldFrame(benchmark::State& state) {
    Engine engine;
    if (!openWindow(engine, state)) return;
    engine.activateScene(fixture::buildField(engine, int(state.range(0))));
    measureFrames(engine, state);
}
BENCHMARK(BM_GreyboxFieldFrame)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(200);

} // namespace

BENCHMARK_MAIN();
