// Cost of the conversations: a headless frame of the main scene with the player standing at
// the tavern counter, looking elsewhere (the baseline), with the ray on Don Fernando (his
// Interaction every frame), and mid-conversation (the box typing, the answers shown); and
// every text file read and checked.
#include "Controllers/GameInput.hpp"
#include "Controllers/TextData.hpp"
#include "NPCs/Conversacion.hpp"

#include "fixtures/game/game_scene.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

enum Caso { Mirando = 0, Apuntando = 1, Hablando = 2 };

/// The walk of the playthroughs: from the start pose to the counter, facing Don Fernando.
void AlMostrador(test::GameScene& escena) {
    eng::ScriptedDevice& device = escena.device;
    escena.step(30);
    device.tap(eng::Key::W);
    escena.step(2);
    device.press(eng::Key::D);
    escena.step(96);
    device.release(eng::Key::D);
    escena.step(10);
    device.press(eng::Key::W);
    escena.step(150);
    device.release(eng::Key::W);
    escena.step(20);
}

void BM_ConversationFrame(benchmark::State& state) {
    test::GameScene escena("main");
    escena.start();
    AlMostrador(escena);
    auto* fernando = &escena.get<Conversacion>("donFernando");
    if (state.range(0) == Mirando) {
        escena.device.moveMouse({-60.f, 0}); // away from him
        escena.step(5);
    }
    if (state.range(0) == Hablando) {
        escena.get<GameInput>("gameServices").clickOnce = true;
        fernando->Interaction();
        if (fernando->estado() != Conversacion::Estado::Hablando) {
            state.SkipWithError("the conversation did not start");
            return;
        }
    }
    for (auto _ : state)
        escena.step();
}

void BM_AllTextFiles(benchmark::State& state) {
    std::filesystem::path carpeta = TextData::Folder(ULB_SOURCE_DIR);
    for (auto _ : state)
        for (const auto& f : std::filesystem::directory_iterator(carpeta)) {
            eng::Result<TextData> r = TextData::ReadAny(f.path());
            benchmark::DoNotOptimize(r);
        }
}

} // namespace

BENCHMARK(BM_ConversationFrame)
    ->Arg(Mirando)
    ->Arg(Apuntando)
    ->Arg(Hablando)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_AllTextFiles)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
