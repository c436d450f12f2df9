// Cost of one headless frame of the main scene while the player walks and looks around the
// tavern: input, locomotion on the character controller, the ground probe, the interaction
// ray, the look, the dialogue box typing a line and the answers fading in.
#include "UI/DecisionesScript.hpp"
#include "UI/DialogScript.hpp"

#include "fixtures/game/game_scene.hpp"

#include <benchmark/benchmark.h>

namespace {

void BM_PlayerFrame(benchmark::State& state) {
    test::GameScene main("main");
    main.start();
    eng::ScriptedDevice& device = main.device;
    auto* dialog = &main.get<DialogScript>("dialogBox");
    auto* answers = &main.get<DecisionesScript>("decisiones");
    int frame = 0;
    for (auto _ : state) {
        if (frame % 240 == 0) {
            dialog->nuevoDialogo("Good evening, traveller. What brings you here so late?", 1, 0.8f,
                                 0.4f, 1, true);
            answers->Nuevas2Decisiones({}, {}, "A room for the night", "Only a drink", 0.5f);
        }
        // Back and forth between the door and the table, turning a little.
        bool forward = (frame / 60) % 2 == 0;
        device.release(forward ? eng::Key::S : eng::Key::W);
        device.press(forward ? eng::Key::W : eng::Key::S);
        device.moveMouse({forward ? 2.f : -2.f, 0});
        main.step();
        ++frame;
    }
}

} // namespace

BENCHMARK(BM_PlayerFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
