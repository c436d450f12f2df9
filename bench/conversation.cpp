// Cost of the conversations: a headless frame of the main scene with the player standing at
// the tavern counter, looking elsewhere (the baseline), with the ray on Don Fernando (his
// Interaction every frame), and mid-conversation (the box typing, the answers shown); and
// every text file read and checked.
#include "Controllers/GameInput.hpp"
#include "Controllers/TextData.hpp"
#include "NPCs/Conversacion.hpp"

#include "engine/app/application.hpp"
#include "engine/app/services.hpp"
#include "engine/core/core.hpp"
#include "engine/input/scripted_device.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

enum Caso { Mirando = 0, Apuntando = 1, Hablando = 2 };

void Pasos(eng::Engine& engine, int n) {
    for (int i = 0; i < n; ++i)
        engine.step(1.f / 60.f);
}

/// The walk of the playthroughs: from the start pose to the counter, facing Don Fernando.
void AlMostrador(eng::Engine& engine, eng::ScriptedDevice& device) {
    Pasos(engine, 30);
    device.tap(eng::Key::W);
    Pasos(engine, 2);
    device.press(eng::Key::D);
    Pasos(engine, 96);
    device.release(eng::Key::D);
    Pasos(engine, 10);
    device.press(eng::Key::W);
    Pasos(engine, 150);
    device.release(eng::Key::W);
    Pasos(engine, 20);
}

void BM_ConversationFrame(benchmark::State& state) {
    eng::loadProject(ULB_SOURCE_DIR);
    eng::Engine engine(eng::EngineConfig{ULB_SOURCE_DIR, 0.02f});
    auto services = eng::installServices(engine, {});
    if (!services.ok() || !engine.loadSceneNow("Main").ok()) {
        state.SkipWithError("the main scene did not load");
        return;
    }
    eng::ScriptedDevice& device = *services->scripted;
    device.setKeyboardPresent(true);
    device.setMousePresent(true);
    AlMostrador(engine, device);
    auto* fernando = engine.scene()->findById("donFernando")->get<Conversacion>();
    if (state.range(0) == Mirando) {
        device.moveMouse({-60.f, 0}); // away from him
        Pasos(engine, 5);
    }
    if (state.range(0) == Hablando) {
        engine.scene()->findById("gameServices")->get<GameInput>()->clickOnce = true;
        fernando->Interaction();
        if (fernando->estado() != Conversacion::Estado::Hablando) {
            state.SkipWithError("the conversation did not start");
            return;
        }
    }
    for (auto _ : state)
        engine.step(1.f / 60.f);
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
