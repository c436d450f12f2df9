// Cost of the story: its own frame (StoryScript's per-frame routine) in each of the four parts
// on the main scene, in the steady state of the part (nothing left to react to), and one
// GenerateText, which copies a language's column without reading a file.
#include "Controllers/LangController.hpp"
#include "Controllers/StoryScript.hpp"
#include "Cutscenes/CutsceneCiervo.hpp"
#include "Cutscenes/StartCutsceneScript.hpp"
#include "Player/MasterPlayer.hpp"

#include "fixtures/game/game_scene.hpp"

#include <benchmark/benchmark.h>

namespace {

/// The main scene with the story running in `parte`, the flags of the parts before it set.
StoryScript& EnParte(test::GameScene& escena, int parte) {
    escena.start();
    StoryScript& h = escena.get<StoryScript>("story");
    h.StartCut->CutsceneTerminada = true;
    h.ParteHistoria = parte;
    h.cogioLampara = parte >= 1;
    if (parte >= 2) {
        h.rompioPuentePrincipio = h.primeraAparicion = h.llegoSantoAntonio = true;
        h.CiervoCut->cutsceneTerminada = true;
    }
    if (parte >= 3) h.EntroCasaVeterano = h.HabloVeterano = true;
    h.master->DondeEsta = parte == 0 ? 1 : parte == 2 ? 2 : 0;
    h.ComenzarHistoria();
    escena.step(120); // past the lamp's second and the bridge's lines
    return h;
}

void BM_StoryFrame(benchmark::State& state) {
    test::GameScene escena("main");
    StoryScript& h = EnParte(escena, int(state.range(0)));
    if (h.ParteHistoria != state.range(0)) {
        state.SkipWithError("the story left its part");
        return;
    }
    for (auto _ : state)
        h.Update();
}

void BM_GenerateText(benchmark::State& state) {
    test::GameScene escena("main");
    StoryScript& h = EnParte(escena, 0);
    int idioma = 0;
    for (auto _ : state) {
        h.lang->LangIndex = idioma;
        idioma = (idioma + 1) % 10; // a different column each time, so every field is copied
        h.GenerateText();
    }
}

} // namespace

BENCHMARK(BM_StoryFrame)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GenerateText)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
