// Frame times of the window renderer at 1280 x 720, each on desktop OpenGL 3.3 core (/0) and
// on OpenGL ES 3.0 (/1), one after the other: the greybox room fixture, a field of 2,000
// greybox objects, the world from inside the tavern and on the Santo Antonio plaza, and the
// in-game screen over the main scene: the map fully zoomed in, and a log of 60 notices.
// Run under Xvfb with Mesa's software renderer:
//   xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 build/<dir>/bench/render
// "frame_ms_median" is the median of the per-frame times (each frame finished with glFinish).
#include "UI/BlackscreenScript.hpp"
#include "UI/InventoryCanvasScript.hpp"
#include "UI/MapaInteractivoScript.hpp"
#include "UI/RegistroScript.hpp"
#include "bench/world_view.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "fixtures/game/game_scene.hpp"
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

GlApi api(const benchmark::State& state) {
    return state.range(0) ? GlApi::Es : GlApi::Core;
}

// 200 frames on desktop OpenGL (/0), then on OpenGL ES (/1).
void onBothApis(benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
}

RenderSystem* openWindow(Engine& engine, benchmark::State& state) {
    WindowOptions o;
    o.title = "render bench";
    o.api = api(state);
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

// `eye`, when given, sways each frame so that the world is drawn anew every time.
void measureFrames(Engine& engine, benchmark::State& state, Transform* eye = nullptr) {
    for (int i = 0; i < 5; ++i)
        engine.step(1 / 60.f); // uploads, first-use compiles
    glFinish();
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (eye) bench::sway(*eye, int(ms.size()));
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
    measureFrames(engine, state, &engine.system<RenderSystem>()->mainCamera()->transform());
}
BENCHMARK(BM_RoomFixtureFrame)->Apply(onBothApis);

void BM_GreyboxFieldFrame(benchmark::State& state) {
    Engine engine;
    if (!openWindow(engine, state)) return;
    engine.activateScene(fixture::buildField(engine, 2000));
    measureFrames(engine, state, &engine.scene()->findObject("Camera")->transform());
}
BENCHMARK(BM_GreyboxFieldFrame)->Apply(onBothApis);

void BM_TavernFrame(benchmark::State& state) {
    bench::worldFrames(state, {2398, 61.62f, 201}, 90, api(state) == GlApi::Es);
}
BENCHMARK(BM_TavernFrame)->Apply(onBothApis);

void BM_SantoAntonioPlazaFrame(benchmark::State& state) {
    bench::worldFrames(state, {880, 61.7f, 1420}, 135, api(state) == GlApi::Es);
}
BENCHMARK(BM_SantoAntonioPlazaFrame)->Apply(onBothApis);

// The main scene with the in-game screen open on one page over the stopped game.
template <typename Prepare>
void screenFrames(benchmark::State& state, void (InventoryCanvasScript::*page)(), Prepare prepare) {
    ServiceOptions o;
    o.headless = false;
    o.gles = api(state) == GlApi::Es;
    o.navCache = bench::scratchCache();
    test::GameScene rig{"main", o};
    rig.start();
    auto* rs = rig.engine.system<RenderSystem>();
    rs->setTargetFrameRate(0);
    rs->setVsync(false);
    eng::Time::setTimeScale(0);
    auto& screen = rig.get<InventoryCanvasScript>("inventoryCanvas");
    (screen.*page)();
    screen.gameObject().SetActive(true);
    rig.step(3);
    // The opening fade leaves the screen black while the clock stands still; a player opens
    // the screen once it has cleared.
    rig.get<BlackscreenScript>("blackscreen").Transparente();
    prepare(rig);
    measureFrames(rig.engine, state);
    eng::Time::setTimeScale(1);
}

void BM_MapFullyZoomedFrame(benchmark::State& state) {
    screenFrames(state, &InventoryCanvasScript::PonerMapa, [](test::GameScene& rig) {
        auto& map = rig.get<MapaInteractivoScript>("mapaImagen");
        map.RegistrarNuevoObjetivo(1, &rig.obj("story").transform());
        map.CambiarZoom(MapaInteractivoScript::PasosZoom);
    });
}
BENCHMARK(BM_MapFullyZoomedFrame)->Apply(onBothApis);

void BM_LongLogFrame(benchmark::State& state) {
    screenFrames(state, &InventoryCanvasScript::PonerRegistro, [](test::GameScene& rig) {
        auto& log = rig.get<RegistroScript>("logPage");
        for (int i = 0; i < 60; ++i)
            log.NuevoRegistro("Notice " + std::to_string(i) +
                                  ": follow the road past the bridge, find the keeper of the "
                                  "cemetery and ask him for the key of the crypt.",
                              true);
        rig.step(3);
    });
}
BENCHMARK(BM_LongLogFrame)->Apply(onBothApis);

} // namespace

BENCHMARK_MAIN();
