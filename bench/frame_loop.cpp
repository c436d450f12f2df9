// Cost of one frame with 10,000 updating behaviours, 2,000 live routines and 1,000 pending
// delayed calls.
#include "engine/core/core.hpp"

#include <benchmark/benchmark.h>

namespace {

// Times engine.step on a scene that is filled before the timed loop. Routines and delayed calls
// hang on the first tickers, so 1,000 objects carry every kind of load. The final counters show
// what is still live.
class Ticker : public eng::Behaviour {
    ENG_COMPONENT(Ticker)
public:
    int ticks = 0;
    void Update() override { ++ticks; }
    void Tick() { ++ticks; }
    static void Reflect(eng::ClassBuilder<Ticker>& c) { c.method("Tick", &Ticker::Tick); }
};

// Never finishes: at 1/60 s a frame it resumes about every 30 frames and waits again, so the
// number of live routines holds.
eng::Routine waitLoop() {
    for (;;)
        co_await eng::Seconds(0.5f);
}

void BM_Frame(benchmark::State& state) {
    eng::Engine engine;
    engine.activateScene(std::make_unique<eng::Scene>(engine, "bench"));
    eng::Scene& s = *engine.scene();
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 10000; ++i)
        tickers.push_back(s.createObject("t").addComponent<Ticker>());
    for (int i = 0; i < 2000; ++i)
        tickers[size_t(i)]->StartRoutine(waitLoop());
    // At 1/60 a step, a delay of 1e6 is 60 million frames away, so these calls stay pending.
    for (int i = 0; i < 1000; ++i)
        tickers[size_t(i)]->Invoke("Tick", 1e6f);
    engine.step(1.f / 60.f); // Start phase
    for (auto _ : state)
        engine.step(1.f / 60.f);
    state.counters["behaviours"] = double(engine.behaviourCount());
    state.counters["routines"] = double(engine.routines().count());
    state.counters["invokes"] = double(engine.invokes().count());
}

} // namespace

ENG_REGISTER(Ticker)
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
