// Cost of one headless frame of the main scene while the player walks and looks around the
// tavern: input, locomotion on the character controller, the ground probe, the interaction
// ray, the look, the dialogue box typing a line and the answers fading in.
#include "UI/DecisionesScript.hpp"
#include "UI/DialogScript.hpp"

#include "main_scene.hpp"

namespace {

void BM_PlayerFrame(benchmark::State& state) {
    bench::MainScene escena;
    if (!escena.load(state)) return;
    eng::Engine& engine = escena.engine;
    eng::ScriptedDevice& device = *escena.device;
    escena.step();
    auto* dialog = escena.find<DialogScript>("dialogBox");
    auto* answers = escena.find<DecisionesScript>("decisiones");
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
        engine.step(1.f / 60.f);
        ++frame;
    }
}

} // namespace

BENCHMARK(BM_PlayerFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
