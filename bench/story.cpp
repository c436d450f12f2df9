// Cost of the story: its own frame (StoryScript's per-frame routine) in each of the four parts
// on the main scene, in the steady state of the part (nothing left to react to); the five area
// routines of part 3 alone, run as the part-3 frame runs them; and one GenerateText, which
// copies a language's column without reading a file.
#include "Controllers/LangController.hpp"

#include "fixtures/game/game_scene.hpp"
#include "fixtures/game/story_part.hpp"

#include <benchmark/benchmark.h>

namespace {

/// The main scene with the story running in `parte`, past its first timed lines.
StoryScript& EnParte(test::GameScene& escena, int parte) {
    escena.start();
    StoryScript& h = escena.get<StoryScript>("story");
    test::PonerEnParte(h, parte, parte == 0 ? 1 : parte == 2 ? 2 : 0);
    escena.step(120);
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

void BM_AreasFrame(benchmark::State& state) {
    test::GameScene escena("main");
    StoryScript& h = EnParte(escena, 3);
    for (auto _ : state) {
        h.CementerioArgentinos();
        h.FuerteColonialPortugues();
        h.TribuIndigena();
        h.Catedral();
        h.Loco();
    }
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
BENCHMARK(BM_AreasFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GenerateText)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
