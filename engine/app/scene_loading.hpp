#pragma once
// Scene loads for the game: by name at the end of the frame, reload, and background loads
// with progress. A background load builds the scene in slices at the start of each frame
// (SceneBuild, about BuildBudgetMs of work a frame by default, or one slice when a single parse
// takes longer), so frames keep coming while progress rises from 0 to 0.9; from the frame after
// the build ends, once activation is allowed, it replaces the active scene whole at the end of
// that frame (progress 1, done; Awake and OnEnable there; the navigation mesh and Start in
// the next frame). While activation is held, progress stays at 0.9. Loads run one at a time,
// in the order asked. A load that fails (no such scene, a damaged file) logs its error, is done
// with the scene never activated, and is reported to the engine as a failed load (the
// application exits on it).
#include "engine/core/engine.hpp"

#include <chrono>
#include <deque>
#include <memory>
#include <string>

namespace eng {

class SceneLoad {
public:
    const std::string& sceneName() const { return name_; }
    /// 0 when asked, rising while the scene is built, 0.9 once built, 1 when active.
    float progress() const { return progress_; }
    bool done() const { return done_; }
    bool allowActivation() const { return allowActivation_; }
    void setAllowActivation(bool allow) { allowActivation_ = allow; }
    /// The error of a load that failed (done, with the scene never activated).
    const Status& status() const { return status_; }

private:
    friend class SceneLoading;
    friend class SceneManager;
    static std::shared_ptr<SceneLoad> finished(const std::string& name, Status status);
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
    Status status_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneBuild> build_;
    Scene* activating_ = nullptr; // handed to the engine, active at the end of the frame
};

class SceneLoading : public System {
public:
    static constexpr int BuildBudgetMs = 8;
    /// The build work done per frame (0: one slice a frame).
    void setBuildBudget(std::chrono::nanoseconds budget) { budget_ = budget; }

    explicit SceneLoading(Engine& engine) : engine_(engine) {}

    std::shared_ptr<SceneLoad> loadInBackground(const std::string& name);
    /// There is one scene at a time: a scene that is not the active one is not loaded, so its
    /// unload completes at once with a warning, as does unloading the only scene.
    std::shared_ptr<SceneLoad> unloadInBackground(const std::string& name);
    size_t pending() const { return queue_.size(); }

    void inputPhase() override;
    void sceneLoaded(Scene& scene) override;
    void shutdown() override { queue_.clear(); }

private:
    bool advance(SceneLoad& load); // true when it is done
    bool fail(SceneLoad& load, Status status);
    Engine& engine_;
    std::deque<std::shared_ptr<SceneLoad>> queue_;
    std::chrono::nanoseconds budget_ = std::chrono::milliseconds(BuildBudgetMs);
};

/// The game's view: the running engine's scene services.
class SceneManager {
public:
    /// Loads at the end of this frame; repeats are harmless.
    static void loadScene(const std::string& name);
    static void reloadScene();
    static std::string activeSceneName();
    /// Needs a SceneLoading system on the engine; without one the load fails at once.
    static std::shared_ptr<SceneLoad> loadSceneInBackground(const std::string& name);
    static std::shared_ptr<SceneLoad> unloadSceneInBackground(const std::string& name);

private:
    static std::shared_ptr<SceneLoad> noService(const std::string& name);
};

} // namespace eng
