/*
 * Steps a real engine over small scene files and checks how background loads progress, take turns,
 * swap scenes and fail. Progress stays at 0 while a load waits, climbs to 0.9 as the scene is
 * built, and becomes 1 when the scene is swapped in at the end of a frame. Components in the
 * scenes write their calls to a shared journal, which the tests compare. Most tests first load a
 * boot scene directly, so there is a running scene for the load to replace or leave alone.
 */
#include "engine/app/scene_loading.hpp"
#include "engine/core/log.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/routine.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Journal {
    std::vector<std::string> calls;
    // One entry for each round of the BootLoader's loop, so one for each frame it waited.
    std::vector<float> progressSeen;
    bool routineFinished = false;
};
// Shared because the engine creates the components from scene files, leaving the test no chance to
// hand them a pointer.
Journal& journal() {
    static Journal j;
    return j;
}

// Writes its label with each life-cycle call. The label is filled in from the scene file before
// Awake, which is why even the first entry can carry it.
class SceneMark : public eng::Behaviour {
    ENG_COMPONENT(SceneMark)
public:
    std::string label;
    void Awake() override { journal().calls.push_back(label + ":Awake"); }
    void Start() override { journal().calls.push_back(label + ":Start"); }
    void OnDestroy() override { journal().calls.push_back(label + ":OnDestroy"); }
    static void Reflect(eng::ClassBuilder<SceneMark>& c) { c.field("label", &SceneMark::label); }
};
ENG_REGISTER(SceneMark)

// The boot scene's loader: holds activation back, allows it once progress reaches 0.9.
class BootLoader : public eng::Behaviour {
    ENG_COMPONENT(BootLoader)
public:
    std::string target;
    void Start() override { StartRoutine(Load()); }
    eng::Routine Load() {
        auto op = eng::SceneManager::loadSceneInBackground(target);
        // Set before the routine first gives up control, so the load has no frame in which it
        // could activate unasked.
        op->setAllowActivation(false);
        while (!op->done()) {
            journal().progressSeen.push_back(op->progress());
            if (op->progress() >= 0.9f) op->setAllowActivation(true);
            // Without this the loop would never return to the engine, and the load it waits for
            // could not advance.
            co_await eng::NextFrame();
        }
        journal().routineFinished = true; // never: the load replaces this scene
    }
    static void Reflect(eng::ClassBuilder<BootLoader>& c) {
        c.field("target", &BootLoader::target);
    }
};
ENG_REGISTER(BootLoader)

struct SceneRig {
    fs::path root;
    std::unique_ptr<eng::Engine> engine;
    // Owned by the engine, so it is good only until the engine is reset.
    eng::SceneLoading* loading = nullptr;

    SceneRig() {
        // The counter keeps apart the rigs that one process makes, the process id those of
        // different processes.
        static int n = 0;
        root = fs::temp_directory_path() /
               ("eng_scene_loading_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        fs::create_directories(root / "scenes");
        scene("Boot", R"({"type": "SceneMark", "label": "boot"})");
        scene("Main", R"({"type": "SceneMark", "label": "main"})");
        scene("Other", R"({"type": "SceneMark", "label": "other"})");
        engine = std::make_unique<eng::Engine>(eng::EngineConfig{root});
        loading = &engine->addSystem(std::make_unique<eng::SceneLoading>(*engine));
        // Emptied for each rig, since tearing down the previous one may have added OnDestroy
        // entries.
        journal() = {};
    }
    ~SceneRig() {
        // The engine goes first, so its scenes end while the folder they were loaded from still
        // exists.
        engine.reset();
        fs::remove_all(root);
    }
    void scene(const std::string& name, const std::string& component) {
        // Writes a scene of one object with one component, replacing a file of the same name. A
        // test can therefore change "Boot" after the rig has been built.
        std::ofstream(root / "scenes" / (name + ".json"))
            << R"({"objects": [{"id": "x", "components": [)" << component << "]}]}";
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine->step(1.f / 60.f);
    }
};

} // namespace

TEST(BackgroundLoad, HeldAtNinetyPercentUntilActivationIsAllowed) {
    SceneRig rig;
    ASSERT_TRUE(rig.engine->loadSceneNow("Boot").ok());
    rig.step();
    auto op = eng::SceneManager::loadSceneInBackground("Main");
    // Without the hold the load would swap "Main" in by itself, as the second load does in
    // LoadsRunOneAtATimeInOrder.
    op->setAllowActivation(false);
    EXPECT_FLOAT_EQ(op->progress(), 0);
    // The first step already brings the load to 0.9; the other four show that it stays there and
    // that the old scene keeps running.
    for (int i = 0; i < 5; ++i) {
        rig.step();
        EXPECT_FLOAT_EQ(op->progress(), 0.9f);
        EXPECT_FALSE(op->done());
        EXPECT_EQ(rig.engine->activeSceneName(), "Boot");
    }
    op->setAllowActivation(true);
    // Drops the boot scene's own Awake and Start, leaving just the calls made by the swap.
    journal().calls.clear();
    rig.step();
    EXPECT_TRUE(op->done());
    EXPECT_TRUE(op->status().ok());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(rig.engine->activeSceneName(), "Main");
    // Swapped at the end of that frame; the new scene starts in the next one.
    EXPECT_EQ(journal().calls, (std::vector<std::string>{"boot:OnDestroy", "main:Awake"}));
    rig.step();
    EXPECT_EQ(journal().calls,
              (std::vector<std::string>{"boot:OnDestroy", "main:Awake", "main:Start"}));
}

TEST(BackgroundLoad, BootSceneFlowReplacesTheWaitingComponent) {
    SceneRig rig;
    // Must come before loadSceneNow, which reads the file.
    rig.scene("Boot", R"({"type": "BootLoader", "target": "Main"})");
    ASSERT_TRUE(rig.engine->loadSceneNow("Boot").ok());
    // The swap comes at the end of the third frame. The remaining three run in the new scene and
    // would show a routine that had outlived its own.
    rig.step(6);
    EXPECT_EQ(rig.engine->activeSceneName(), "Main");
    // Asked in the first frame (0), built by the next (0.9), allowed there; the frame after
    // still runs the boot scene (0.9) and swaps it out at its end.
    EXPECT_EQ(journal().progressSeen, (std::vector<float>{0.f, 0.9f, 0.9f}));
    // The routine goes away with its component, so the line after its loop is not reached.
    EXPECT_FALSE(journal().routineFinished);
    EXPECT_EQ(rig.loading->pending(), 0u);
}

TEST(BackgroundLoad, LoadsRunOneAtATimeInOrder) {
    SceneRig rig;
    ASSERT_TRUE(rig.engine->loadSceneNow("Boot").ok());
    auto first = eng::SceneManager::loadSceneInBackground("Main");
    auto second = eng::SceneManager::loadSceneInBackground("Other");
    // Only the first load is held. The second is free to activate, and what keeps it at 0 is its
    // place in the queue.
    first->setAllowActivation(false);
    rig.step(3);
    EXPECT_FLOAT_EQ(second->progress(), 0) << "waits behind the held load";
    first->setAllowActivation(true);
    // This step swaps the first scene in. The second load then needs two more, one to build and
    // one to swap, even though nothing holds it.
    rig.step();
    EXPECT_TRUE(first->done());
    EXPECT_EQ(rig.engine->activeSceneName(), "Main");
    EXPECT_FLOAT_EQ(second->progress(), 0) << "waits for the first to be active";
    rig.step();
    EXPECT_FLOAT_EQ(second->progress(), 0.9f) << "built in the next input phase";
    rig.step();
    EXPECT_TRUE(second->done()) << "and swapped in at the end of the frame after";
    EXPECT_EQ(rig.engine->activeSceneName(), "Other");
}

TEST(BackgroundLoad, BuildsInSlicesWhileTheBootSceneKeepsRunning) {
    SceneRig rig;
    std::string objects;
    // Six objects with a component each, joined by commas with none before the first. The included
    // file adds a seventh object without components, so the work to be sliced is known exactly.
    for (int i = 0; i < 6; ++i)
        objects += (i ? "," : "") + std::string(R"({"id": "o)") + std::to_string(i) +
                   R"(", "components": [{"type": "SceneMark", "label": "m"}]})";
    std::ofstream(rig.root / "scenes" / "Big.json")
        << R"({"include": ["BigPart.json"], "objects": [)" << objects << "]}";
    std::ofstream(rig.root / "scenes" / "BigPart.json") << R"({"objects": [{"id": "p"}]})";
    // With no time to spend, the builder does a single piece of work and then yields. That makes
    // the number of frames depend on the scene and not on the speed of the machine.
    rig.loading->setBuildBudget(std::chrono::nanoseconds(0)); // one slice a frame
    ASSERT_TRUE(rig.engine->loadSceneNow("Boot").ok());
    rig.step();
    auto op = eng::SceneManager::loadSceneInBackground("Big");
    op->setAllowActivation(false);
    std::vector<float> seen;
    long framesBefore = long(rig.engine->clock().frameCount);
    // The limit of 100 frames ends the loop if progress ever stops short of 0.9.
    while (op->progress() < 0.9f && seen.size() < 100) {
        rig.step();
        seen.push_back(op->progress());
        EXPECT_EQ(rig.engine->activeSceneName(), "Boot");
    }
    // Two reads, seven objects, six components' fields, the six prepared, two files let go:
    // twenty-three frames, each one a little further.
    EXPECT_EQ(seen.size(), 23u);
    EXPECT_EQ(long(rig.engine->clock().frameCount) - framesBefore, 23);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The last of the 23 values is 0.9 itself, so at most 22 can lie strictly between. Requiring
    // more than 18 rules out a load that sits at 0 and then jumps.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 0.9f; }),
              18);
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    op->setAllowActivation(true);
    rig.step();
    EXPECT_TRUE(op->done());
    EXPECT_EQ(rig.engine->activeSceneName(), "Big");
    EXPECT_EQ(rig.engine->scene()->allObjects().size(), 7u);
}

TEST(BackgroundLoad, AMissingOrDamagedSceneFailsOnceNamingTheFile) {
    struct Case {
        const char* name;
        const char* text; // null: no file
        const char* message;
    } cases[] = {
        {"missing", nullptr, "Broken.json"},
        {"bad JSON", R"({"objects": [ {"id": "x",, ]})", "Broken.json:1: bad JSON"},
        {"unknown component", R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})",
         "Broken.json: object 'x', component 'Nope': unknown component"},
        {"include missing", R"({"include": ["Gone.json"]})", "Gone.json: cannot be read"},
    };
    // The broken scene is always "Broken", but a missing include is reported under its own name,
    // "Gone.json", since that is the file to look for.
    for (const Case& c : cases) {
        SceneRig rig;
        if (c.text) std::ofstream(rig.root / "scenes" / "Broken.json") << c.text;
        ASSERT_TRUE(rig.engine->loadSceneNow("Boot").ok());
        std::vector<std::string> errors;
        // Only errors are collected, so that the count below is the number of times the failure
        // was reported.
        auto previous = eng::Log::setSink([&](eng::LogLevel level, const std::string& line) {
            if (level >= eng::LogLevel::Error) errors.push_back(line);
        });
        auto op = eng::SceneManager::loadSceneInBackground("Broken");
        // A failed load completes even while activation is held, so nobody waits for a scene that
        // cannot come.
        op->setAllowActivation(false);
        // More frames than the failure needs, to show that it is neither retried nor logged again.
        rig.step(3);
        // Put back before the checks: the sink refers to a local vector, and a failed ASSERT
        // leaves the test early.
        eng::Log::setSink(previous);
        EXPECT_TRUE(op->done()) << c.name;
        EXPECT_NE(op->status().message().find(c.message), std::string::npos)
            << c.name << ": " << op->status().message();
        EXPECT_EQ(rig.engine->lastLoadStatus().message(), op->status().message())
            << c.name << ": the engine sees the failed load";
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << c.name;
        EXPECT_EQ(rig.engine->activeSceneName(), "Boot") << c.name;
        // The failed load has left the queue, where it would otherwise block the loads behind it.
        EXPECT_EQ(rig.loading->pending(), 0u) << c.name;
    }
}

TEST(BackgroundLoad, FailuresAndUnloadsCompleteWithoutTouchingTheScene) {
    SceneRig rig;
    ASSERT_TRUE(rig.engine->loadSceneNow("Boot").ok());
    std::vector<std::string> warnings;
    auto previous = eng::Log::setSink([&](eng::LogLevel level, const std::string& line) {
        if (level >= eng::LogLevel::Warning) warnings.push_back(line);
    });

    auto missing = eng::SceneManager::loadSceneInBackground("Nowhere");
    rig.step();
    EXPECT_TRUE(missing->done());
    EXPECT_FALSE(missing->status().ok());
    EXPECT_NE(missing->status().message().find("Nowhere"), std::string::npos);
    EXPECT_EQ(rig.engine->activeSceneName(), "Boot");

    // The failed load above may have logged too, and only the unload's warning is to be counted.
    warnings.clear();
    auto unload = eng::SceneManager::unloadSceneInBackground("StartScene");
    EXPECT_TRUE(unload->done()) << "a scene that is not loaded unloads at once";
    EXPECT_EQ(warnings.size(), 1u);
    // "Boot" is the only scene there is. The request still completes, but the scene stays active.
    auto only = eng::SceneManager::unloadSceneInBackground("Boot");
    EXPECT_TRUE(only->done());
    EXPECT_EQ(rig.engine->activeSceneName(), "Boot");
    eng::Log::setSink(previous);
}

TEST(SceneManager, LoadAndReloadTakeEffectAtTheEndOfTheFrame) {
    SceneRig rig;
    ASSERT_TRUE(rig.engine->loadSceneNow("Boot").ok());
    rig.step();
    journal().calls.clear();
    // Only a request: the active scene is the same until the next step has ended.
    eng::SceneManager::loadScene("Main");
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Boot");
    rig.step();
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Main");
    // No name is given, so the scene reloaded is the active one, "Main". No third step follows,
    // which is why the list ends with its second Awake and has no second Start.
    eng::SceneManager::reloadScene();
    rig.step();
    // Start runs in the frame after a load; the reload at that frame's end tears it down.
    EXPECT_EQ(journal().calls,
              (std::vector<std::string>{"boot:OnDestroy", "main:Awake", "main:Start",
                                        "main:OnDestroy", "main:Awake"}));
}
