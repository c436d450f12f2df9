// The boot: the main scene loaded in the background, from the request to its activation,
// with the navigation mesh already cached (as on every start but the first), headless.
// Activation is held back and allowed on the first frame that sees 0.9, as the boot scene does.
// "seconds" is the median time from the request to the end of the first frame of the new scene
// (the one in which its components start: the scene is swapped at the end of the frame before);
// "longest_frame_ms" the median over runs of the longest frame in that span (both frames of the
// switch included); "frames" the median number of frames. Goals: 0.5 s and 33 ms.
// BM_MainSceneLoadInOneFrame is the same scene built and activated within one frame, for
// comparison.
#include "engine/app/application.hpp"
#include "engine/app/scene_loading.hpp"
#include "engine/app/services.hpp"
#include "engine/core/core.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

using namespace eng;
using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Run {
    double seconds = 0, longestFrame = 0, frames = 0;
    Status status;
};

Run bootOnce(const std::filesystem::path& cache) {
    Run run;
    Engine engine{EngineConfig{ULB_SOURCE_DIR}};
    ServiceOptions o;
    o.navCache = cache;
    if (auto s = installServices(engine, o); !s) {
        run.status = s.status();
        return run;
    }
    if (run.status = engine.loadSceneNow("StartScene"); !run.status) return run;
    engine.step(1.f / 60);
    auto t0 = Clock::now();
    auto load = SceneManager::loadSceneInBackground("Main");
    load->setAllowActivation(false);
    // Until the load is done, then the new scene's first frame.
    for (bool started = false; !started;) {
        started = load->done();
        if (load->progress() >= 0.9f) load->setAllowActivation(true);
        auto f0 = Clock::now();
        engine.step(1.f / 60);
        run.longestFrame =
            std::max(run.longestFrame, std::chrono::duration<double>(Clock::now() - f0).count());
        ++run.frames;
        if (std::getenv("BOOT_FRAMES"))
            std::fprintf(stderr, "frame %d: %.1f ms, progress %.3f\n", int(run.frames),
                         std::chrono::duration<double>(Clock::now() - f0).count() * 1000,
                         load->progress());
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    run.status = load->status();
    engine.shutdown();
    return run;
}

void BM_MainSceneBackgroundLoad(benchmark::State& state) {
    const auto cache =
        std::filesystem::temp_directory_path() / ("ulb_boot_bench_" + std::to_string(getpid()));
    if (!loadProject(ULB_SOURCE_DIR)) {
        state.SkipWithError("no project data");
        return;
    }
    if (Run warm = bootOnce(cache); !warm.status) { // fills the navigation cache
        state.SkipWithError(warm.status.message().c_str());
        return;
    }
    std::vector<double> seconds, longest, frames;
    for (auto _ : state) {
        Run r = bootOnce(cache);
        if (!r.status) state.SkipWithError(r.status.message().c_str());
        seconds.push_back(r.seconds);
        longest.push_back(r.longestFrame * 1000);
        frames.push_back(r.frames);
    }
    std::filesystem::remove_all(cache);
    state.counters["seconds"] = median(seconds);
    state.counters["longest_frame_ms"] = median(longest);
    state.counters["frames"] = median(frames);
}
BENCHMARK(BM_MainSceneBackgroundLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_MainSceneLoadInOneFrame(benchmark::State& state) {
    const auto cache =
        std::filesystem::temp_directory_path() / ("ulb_boot_bench1_" + std::to_string(getpid()));
    if (!loadProject(ULB_SOURCE_DIR)) {
        state.SkipWithError("no project data");
        return;
    }
    std::vector<double> frame;
    for (int i = -1; i < int(state.max_iterations); ++i) { // the first run fills the cache
        Engine engine{EngineConfig{ULB_SOURCE_DIR}};
        ServiceOptions o;
        o.navCache = cache;
        if (!installServices(engine, o) || !engine.loadSceneNow("StartScene")) {
            state.SkipWithError("no boot scene");
            return;
        }
        engine.step(1.f / 60);
        auto t0 = Clock::now();
        if (Status s = engine.loadSceneNow("Main"); !s) state.SkipWithError(s.message().c_str());
        engine.step(1.f / 60);
        if (i >= 0) frame.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        engine.shutdown();
    }
    for (auto _ : state) {
    }
    std::filesystem::remove_all(cache);
    state.counters["longest_frame_ms"] = median(frame) * 1000;
}
BENCHMARK(BM_MainSceneLoadInOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
