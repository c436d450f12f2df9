// Cost of one headless frame of the main scene on the chase road, with the player walking
// back and forth: without the creature, with the creature chasing (a path query every frame,
// the visibility probes every quarter second), and the frame in which a flight chooses its
// point (a path to every collider within 150 m). Compare the medians: the creature's share is
// the difference of the first two.
#include "Enemy/EnemyScript.hpp"
#include "Player/MasterPlayer.hpp"

#include "fixtures/game/game_scene.hpp"

#include "engine/core/log.hpp"

#include <benchmark/benchmark.h>

namespace {

struct ChaseRoad {
    test::GameScene main{"main"};
    EnemyScript* ulbr = &main.get<EnemyScript>("ulbrenteza");

    explicit ChaseRoad(bool conCriatura) {
        main.start();
        main.obj("player").transform().setPosition({700, 57.7f, 1517});
        main.get<MasterPlayer>("player").DondeEsta = 0;
        main.step(5);
        if (!conCriatura) return;
        // A creature that chases and never strikes, grabs, scares or vanishes.
        ulbr->puedeAtacar = ulbr->puedeEstrangular = ulbr->puedeJumpscarear = false;
        ulbr->PuedeDesaparecerDistancia = false;
        eng::GameObject& mark = main.make("BenchSpawn");
        mark.transform().setPosition({715, 57.9f, 1511});
        ulbr->Spawnear(mark.transform(), EnemyScript::Persiguiendo);
        main.step(30);
    }
    void walk(int frame) {
        const bool forward = (frame / 90) % 2 == 0;
        main.device.release(forward ? eng::Key::S : eng::Key::W);
        main.device.press(forward ? eng::Key::W : eng::Key::S);
        main.step();
    }
};

void BM_ChaseRoadFrame(benchmark::State& state) {
    auto previous = eng::Log::setSink([](eng::LogLevel, const std::string&) {});
    ChaseRoad road(state.range(0) != 0);
    int frame = 0;
    for (auto _ : state)
        road.walk(frame++);
    if (state.range(0) && !road.ulbr->gameObject().activeInHierarchy())
        state.SkipWithError("the creature left the chase");
    eng::Log::setSink(previous);
}

void BM_FleeChoiceFrame(benchmark::State& state) {
    auto previous = eng::Log::setSink([](eng::LogLevel, const std::string&) {});
    ChaseRoad road(true);
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        road.ulbr->puntoHuida.reset(nullptr);
        road.ulbr->EstadoAI = EnemyScript::Huyendo;
        road.ulbr->tiempoHuyendo = 0;
        state.ResumeTiming();
        road.walk(frame++);
    }
    eng::Log::setSink(previous);
}

} // namespace

BENCHMARK(BM_ChaseRoadFrame)
    ->ArgName("creature")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FleeChoiceFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
