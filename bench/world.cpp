// The greybox world: the navigation bake of the whole world, a cached start of the main
// scene, and frame times at 1280 x 720 from the tavern square and the Santo Antonio plaza.
// The frames need a window; under Xvfb with Mesa's software renderer:
//   xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 build/<dir>/bench/world
// "frame_ms_median" is the median per-frame time (each frame finished with glFinish);
// "seconds" is the median time of a bake or a start.
#include "bench/world_view.hpp"
#include "engine/app/application.hpp"
#include "engine/app/services.hpp"
#include "engine/core/core.hpp"
#include "engine/nav/bake.hpp"
#include "engine/nav/surface.hpp"
#include "engine/nav/system.hpp"
#include "engine/physics/geometry.hpp"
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

namespace {

using namespace eng;
using bench::loadWorld;
using bench::median;
using bench::scratchCache;
using Clock = std::chrono::steady_clock;

// The bake alone, from the world's static colliders (what a start without a cache pays).
void BM_WorldNavigationBake(benchmark::State& state) {
    Engine engine{EngineConfig{ULB_SOURCE_DIR}};
    if (!loadProject(ULB_SOURCE_DIR) || !installServices(engine, {}) || !loadWorld(engine)) {
        state.SkipWithError("the world does not load");
        return;
    }
    Scene& scene = *engine.scene();
    NavMeshSurface* surface = scene.findObject("NavMeshSurface")->get<NavMeshSurface>();
    NavGeometry g;
    collectStaticGeometry(scene, uint32_t(surface->layerMask), g.verts, g.tris, &g.areas);
    std::vector<double> s;
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto data = bakeNavMesh(g, surface->settings());
        s.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        if (!data) state.SkipWithError(data.status().message().c_str());
    }
    state.counters["seconds"] = median(s);
    state.counters["triangles"] = double(g.triangleCount());
}
BENCHMARK(BM_WorldNavigationBake)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Loading and activating the main scene with the mesh already in the cache folder.
void BM_MainSceneCachedStart(benchmark::State& state) {
    const auto cache = scratchCache();
    ServiceOptions o;
    o.navCache = cache;
    if (!loadProject(ULB_SOURCE_DIR)) {
        state.SkipWithError("no project data");
        return;
    }
    { // fills the cache
        Engine engine{EngineConfig{ULB_SOURCE_DIR}};
        if (!installServices(engine, o) || !engine.loadSceneNow("Main")) {
            state.SkipWithError("the main scene does not load");
            return;
        }
    }
    std::vector<double> s;
    bool cached = true;
    for (auto _ : state) {
        Engine engine{EngineConfig{ULB_SOURCE_DIR}};
        (void)installServices(engine, o);
        auto t0 = Clock::now();
        Status st = engine.loadSceneNow("Main");
        s.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        if (!st) state.SkipWithError(st.message().c_str());
        cached = cached && engine.system<NavMeshSystem>()->lastBuild().fromCache;
    }
    std::filesystem::remove_all(cache);
    if (!cached) state.SkipWithError("the mesh was baked again");
    state.counters["seconds"] = median(s);
}
BENCHMARK(BM_MainSceneCachedStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_TavernSquareFrame(benchmark::State& state) {
    bench::worldFrames(state, {296, 57.7f, 1530}, 20);
}
BENCHMARK(BM_TavernSquareFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

void BM_SantoAntonioPlazaFrame(benchmark::State& state) {
    bench::worldFrames(state, {880, 61.7f, 1420}, 135);
}
BENCHMARK(BM_SantoAntonioPlazaFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

} // namespace

BENCHMARK_MAIN();
