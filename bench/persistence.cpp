// Durable save and load of 300 objects marked for saving, each with a component of typical
// saved fields (numbers, flags, a pose, small arrays, a reference), and of the main scene
// through its saver (the world objects' states, the whole-file decode and checks, the apply).
// Goals: save <= 5 ms, load <= 20 ms. The files go to ULB_BENCH_DIR, or a folder under the current
// directory, so that the flushes hit a real disk rather than a memory file system.
#include "engine/core/engine.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/scene.hpp"
#include "engine/persist/save_file.hpp"
#include "engine/persist/storage_paths.hpp"

#include "Controllers/SaveController.hpp"
#include "fixtures/game/game_scene.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class BenchState : public eng::Behaviour {
    ENG_COMPONENT(BenchState)
public:
    int state = 0;
    float timer = 0;
    bool taken = false;
    std::string note;
    eng::Vec3 position{0};
    eng::Quat rotation{1, 0, 0, 0};
    std::vector<bool> flags;
    std::vector<int> counts;
    eng::Ref<eng::GameObject> next;
    static void Reflect(eng::ClassBuilder<BenchState>& c) {
        c.field("state", &BenchState::state, eng::Saved)
            .field("timer", &BenchState::timer, eng::Saved)
            .field("taken", &BenchState::taken, eng::Saved)
            .field("note", &BenchState::note, eng::Saved)
            .field("position", &BenchState::position, eng::Saved)
            .field("rotation", &BenchState::rotation, eng::Saved)
            .field("flags", &BenchState::flags, eng::Saved)
            .field("counts", &BenchState::counts, eng::Saved)
            .field("next", &BenchState::next, eng::Saved | eng::Optional);
    }
};
ENG_REGISTER(BenchState)

constexpr int Objects = 300;
constexpr const char* File = "BenchSave.es3";

struct World {
    eng::Engine engine;
    std::unique_ptr<eng::Scene> scene = std::make_unique<eng::Scene>(engine, "bench");
    fs::path dir;
    eng::SaveFiles files;

    static fs::path folder() {
        const char* env = std::getenv("ULB_BENCH_DIR");
        return fs::path(env ? env : "bench_persistence_data") / std::to_string(::getpid());
    }
    World() : dir(folder()), files(dir) {
        fs::create_directories(dir);
        std::vector<eng::GameObject*> objs;
        for (int i = 0; i < Objects; ++i) {
            auto& g = scene->createFromData("obj" + std::to_string(i), "Obj", nullptr);
            g.setSaved(true);
            objs.push_back(&g);
        }
        for (int i = 0; i < Objects; ++i) {
            auto* s = objs[i]->addComponent<BenchState>();
            s->state = i % 3;
            s->timer = float(i) * 0.37f;
            s->taken = i % 2;
            s->note = "object number " + std::to_string(i);
            s->position = {float(i) * 1.25f, 3.5f, -float(i) * 0.1f};
            s->rotation = glm::normalize(eng::Quat(1, 0.1f * float(i % 7), 0.2f, 0));
            s->flags = {true, false, i % 3 == 0, true, false, false, true, i % 5 == 0};
            s->counts = {i, i * 2, 7, -1};
            s->next = objs[(i + 1) % Objects];
        }
    }
    ~World() {
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::remove(dir.parent_path(), ec); // only when no other run uses it
    }
};

void BM_SaveMarkedDurable(benchmark::State& st) {
    World w;
    w.files.saveMarked(*w.scene, File); // so every timed save also keeps a backup
    for (auto _ : st) {
        eng::Status s = w.files.saveMarked(*w.scene, File);
        if (!s) st.SkipWithError(s.message().c_str());
    }
    st.counters["file_bytes"] = double(fs::file_size(w.dir / File));
}
BENCHMARK(BM_SaveMarkedDurable)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The first save of a run, over a file an earlier run wrote: it is read and checked first.
void BM_FirstSaveOfARun(benchmark::State& st) {
    World w;
    w.files.saveMarked(*w.scene, File);
    for (auto _ : st) {
        eng::SaveFiles::forgetFiles();
        eng::Status s = w.files.saveMarked(*w.scene, File);
        if (!s) st.SkipWithError(s.message().c_str());
    }
}
BENCHMARK(BM_FirstSaveOfARun)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A load reads a file written by an earlier run: nothing of it is in memory.
void BM_LoadMarked(benchmark::State& st) {
    World w;
    w.files.saveMarked(*w.scene, File);
    for (auto _ : st) {
        eng::SaveFiles::forgetFiles();
        eng::Status s = w.files.loadMarked(*w.scene, File);
        if (!s) st.SkipWithError(s.message().c_str());
    }
}
BENCHMARK(BM_LoadMarked)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SaveKeyDurable(benchmark::State& st) {
    World w;
    std::vector<bool> flags(14, false);
    for (auto _ : st) {
        flags[3] = !flags[3];
        eng::Status s = w.files.saveKey("lgrs", flags, "BenchKeys.es3");
        if (!s) st.SkipWithError(s.message().c_str());
    }
}
BENCHMARK(BM_SaveKeyDurable)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The main scene's saver; its files go where the other benchmarks' do.
struct MainScene {
    fs::path dir = World::folder();
    test::GameScene escena{"main"};
    SaveController* save = nullptr;
    MainScene() {
        fs::create_directories(dir);
        eng::StoragePaths::setOverride(dir);
        eng::SaveFiles::forgetFiles();
        escena.start();
        save = escena.engine.scene()->findFirst<SaveController>();
        save->GuardarPartida(); // so every timed save also keeps a backup
    }
    ~MainScene() {
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::remove(dir.parent_path(), ec);
    }
};

void BM_MainSceneSave(benchmark::State& st) {
    MainScene m;
    for (auto _ : st)
        m.save->GuardarPartida();
    st.counters["file_bytes"] = double(fs::file_size(m.dir / SaveController::Archivo));
}
BENCHMARK(BM_MainSceneSave)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What the load routine does before its waits: the file read afresh, decoded whole, checked,
// applied, and the world objects restored.
void BM_MainSceneLoad(benchmark::State& st) {
    MainScene m;
    eng::Scene& scene = *m.escena.engine.scene();
    for (auto _ : st) {
        eng::SaveFiles::forgetFiles();
        auto leido = eng::SaveFiles::shared().decodeMarked(scene, SaveController::Archivo);
        if (!leido) {
            st.SkipWithError(leido.status().message().c_str());
            break;
        }
        if (std::string why = m.save->Comprobar(leido.value()); !why.empty()) {
            st.SkipWithError(why.c_str());
            break;
        }
        leido.value().apply();
        m.save->CargarObjetos();
    }
}
BENCHMARK(BM_MainSceneLoad)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
