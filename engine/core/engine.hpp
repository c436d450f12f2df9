#pragma once
// The engine: the frame loop, its clocks, the routine and delayed-call schedulers, the
// services (systems) that modules plug in, and the active scene.
//
// Frame order (docs/engine.md; FramePhase lists it and tests pin it down):
//   TimeStep, Input, UiEvents, Start, FixedSteps, Start, Update, DelayedCalls, Routines,
//   Navigation, Animation, Layout, LateUpdate, Render, EndOfFrame, Cleanup
// The clocks move first, so whatever input handlers and widget events schedule counts from
// this frame's clock and never fires before the next frame.
#include "engine/core/invoke.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine_scheduler.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/status.hpp"
#include "engine/core/time.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace eng {

enum class FramePhase {
    TimeStep,   // frame count and clocks advance
    Input,      // devices polled, pressed/released edges computed; a new scene's navigation mesh
    UiEvents,   // pointer, touch and navigation events; on-screen controls
    Start,      // Start of components enabled since the last Start phase
    FixedSteps, // 0..maxFixedSteps physics steps with their trigger and collision events
    StartAgain, // Start again, for components enabled by physics callbacks
    Update,
    DelayedCalls, // Invoke / InvokeRepeating that are due
    Routines,     // routines whose wait is over
    Navigation,   // agents move
    Animation,    // animators, then IK
    Layout,       // UI layout pass
    LateUpdate,
    Render,     // listener and source poses, cameras in depth order, visibility
    EndOfFrame, // routines waiting on EndOfFrame
    Cleanup,    // deferred destruction, then a requested or background scene load, or quit
};
const char* framePhaseName(FramePhase p);

/// A service that plugs into the frame loop. Every hook is optional.
class System {
public:
    virtual ~System() = default;
    virtual void inputPhase() {}
    virtual void uiEventPhase() {}
    virtual void fixedStep(float dt) {}
    virtual void navigationPhase(float dt) {}
    virtual void animationPhase(float dt) {}
    virtual void layoutPhase() {}
    virtual void renderPhase() {}
    /// The object went inactive in the hierarchy (after its OnDisable calls).
    virtual void objectDeactivated(GameObject& obj) {}
    virtual void objectActivated(GameObject& obj) {}
    virtual void sceneUnloading(Scene& scene) {}
    virtual void sceneLoaded(Scene& scene) {}
    virtual void shutdown() {}
};

struct EngineConfig {
    /// Folder that holds scenes/ (scene files and templates/) and assets/.
    std::filesystem::path dataRoot = ".";
    float fixedDeltaTime = 0.02f;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine (the most recently created one that still exists). Without one
    /// the program stops with a message saying so; currentOrNull() is the test.
    static Engine& current();
    static Engine* currentOrNull();

    const EngineConfig& config() const { return config_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

    /// Runs one frame of realDt seconds (clamped to clock().maxDeltaTime).
    void step(float realDt);

    // Services.
    template <typename T> T& addSystem(std::unique_ptr<T> s) {
        T& ref = *s;
        systems_.push_back({typeid(T), std::move(s)});
        return ref;
    }
    template <typename T> T* system() const {
        for (auto& e : systems_)
            if (e.type == typeid(T)) return static_cast<T*>(e.system.get());
        return nullptr;
    }
    void forEachSystem(const std::function<void(System&)>& fn);

    // Scenes.
    Scene* scene() { return scene_.get(); }
    std::string activeSceneName() const;
    std::filesystem::path scenePath(const std::string& name) const;
    /// Loads and activates a scene now (boot, tests). The old scene is unloaded first.
    Status loadSceneNow(const std::string& name);
    /// The file of a scene by name; an error for a bad name or a missing file.
    Result<std::filesystem::path> sceneFile(const std::string& name) const;
    /// Builds a scene from a file without activating it.
    Result<std::unique_ptr<Scene>> buildScene(const std::string& name);
    /// The same for a scene file anywhere (test fixtures); its includes and templates still
    /// come from the scenes folder. The scene is named after the file.
    Result<std::unique_ptr<Scene>> buildSceneFile(const std::filesystem::path& file);
    /// Unloads the current scene and makes `scene` the active one (Awake and OnEnable run).
    void activateScene(std::unique_ptr<Scene> scene);
    /// The same at the end of this frame (Cleanup phase), where a requested load happens: the
    /// new scene's Awake and OnEnable run there and its Start in the next frame, so the two
    /// long pieces of a switch fall in two frames.
    void activateAtFrameEnd(std::unique_ptr<Scene> scene) { pendingScene_ = std::move(scene); }
    /// Requests a load at the end of this frame; repeats are harmless.
    void loadScene(const std::string& name);
    void reloadScene() { loadScene(activeSceneName()); }
    /// The error of the last failed scene load (at the end of a frame or in the background).
    const Status& lastLoadStatus() const { return lastLoad_; }
    void reportLoadFailure(Status s) { lastLoad_ = std::move(s); }

    // Quit at the end of the frame: OnApplicationQuit, teardown.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// OnApplicationQuit to active components, scene teardown, systems shut down.
    void shutdown();

    SceneLoader& loader() { return *loader_; }
    RoutineScheduler& routines() { return routines_; }
    InvokeQueue& invokes() { return invokes_; }

    /// Called at the start of every phase (tests record the order).
    void setPhaseObserver(std::function<void(FramePhase)> fn) { phaseObserver_ = std::move(fn); }

    // Called by the object model.
    void objectDeactivated(GameObject& obj);
    void objectActivated(GameObject& obj);
    void componentAwoken(Component& c);
    void componentEnabled(Component& c);
    void componentDestroyed(Component& c);
    size_t behaviourCount() const { return behaviours_.size(); }

private:
    void phase(FramePhase p);
    void runStartPhase();
    void runUpdate(bool late);
    void runFixedSteps();
    void cleanup();
    void unloadScene();

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<System> system;
    };

    EngineConfig config_;
    Clock clock_;
    RoutineScheduler routines_;
    InvokeQueue invokes_;
    std::vector<SystemEntry> systems_;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<Scene> scene_;
    struct BehaviourSlot {
        Behaviour* b;
        int order;
        uint64_t seq;
    };
    std::vector<BehaviourSlot>
        behaviours_; // awoken behaviours, by execution order then scene order
    bool behavioursDirty_ = false;
    size_t behavioursRemoved_ = 0;
    std::vector<Behaviour*> startQueue_;
    std::string pendingLoad_;
    std::unique_ptr<Scene> pendingScene_;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    double fixedAccumulator_ = 0;
    Status lastLoad_;
    std::function<void(FramePhase)> phaseObserver_;
    Engine* previous_ = nullptr;
};

} // namespace eng
