/*
 * Builds queued scenes a slice at a time and hands each finished one to the engine for activation.
 * Each inputPhase advances the front load, so a load whose activation is held also holds those
 * behind it. A load is popped either when advance reports failure or when sceneLoaded recognises
 * the scene that was handed over. The caller shares the SceneLoad with the queue and can go on
 * reading its progress and status after the pop. The static functions at the end forward to the
 * running engine.
 */
#include "engine/app/scene_loading.hpp"

#include "engine/core/log.hpp"

#include <algorithm>
#include <chrono>

namespace eng {

namespace {
constexpr float BuiltProgress = 0.9f;
} // namespace

// Makes a load that is complete from the start and never enters the queue, so callers have a
// handle to poll even when there is no work.
std::shared_ptr<SceneLoad> SceneLoad::finished(const std::string& name, Status status) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = name;
    load->done_ = true;
    load->progress_ = status ? 1.f : 0.f;
    load->status_ = std::move(status);
    return load;
}

// Nothing is looked up yet: an unknown name shows as a failure only once the load reaches the
// front. Asking twice for one name queues two loads.
std::shared_ptr<SceneLoad> SceneLoading::loadInBackground(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = name;
    queue_.push_back(load);
    return load;
}

std::shared_ptr<SceneLoad> SceneLoading::unloadInBackground(const std::string& name) {
    if (name != engine_.activeSceneName())
        Log::warning("unload of scene '" + name + "', which is not loaded: nothing to do");
    else
        Log::warning("scene '" + name + "' is the only scene and stays loaded");
    return SceneLoad::finished(name, Status::Ok());
}

// Only failure makes advance return true, so after a failed load the next one starts in the same
// frame.
void SceneLoading::inputPhase() {
    // The scene is built here, at the start of a frame, and swapped at its end, where no
    // component is running.
    while (!queue_.empty() && advance(*queue_.front()))
        queue_.pop_front();
}

bool SceneLoading::advance(SceneLoad& load) {
    if (!load.scene_) {
        auto file = engine_.sceneFile(load.name_);
        if (!file) return fail(load, file.status());
        load.scene_ = std::make_unique<Scene>(engine_, load.name_);
        load.build_ = std::make_unique<SceneBuild>(engine_.loader(), *load.scene_, file.value());
    }
    if (load.build_) {
        bool finished = load.build_->step(budget_);
        // A build that is half done shows 0.45; the cap keeps the value from passing 0.9 before
        // activation.
        load.progress_ = BuiltProgress * std::min(load.build_->progress(), 1.f);
        if (!finished) return false;
        // Read before the reset destroys the build. The build goes before the scene, which it was
        // given by reference.
        Status built = load.build_->status();
        load.build_.reset();
        if (!built) return fail(load, built);
        load.progress_ = BuiltProgress;
        return false; // activation, the other long piece of work, gets a frame of its own
    }
    if (load.activating_ || !load.allowActivation_) return false;
    // Swapped at the end of this frame; the load is done once the scene is active.
    load.activating_ = load.scene_.get();
    // The raw pointer above must be taken before this move. An empty scene_ also means "not begun"
    // to advance, so sceneLoaded has to run before the next inputPhase, or the build would start
    // over.
    engine_.activateAtFrameEnd(std::move(load.scene_));
    return false;
}

void SceneLoading::sceneLoaded(Scene& scene) {
    // activating_ is null until the handover, so a scene loaded by other means never completes a
    // background load.
    if (queue_.empty() || queue_.front()->activating_ != &scene) return;
    SceneLoad& load = *queue_.front();
    load.activating_ = nullptr;
    load.progress_ = 1;
    // Set before the pop, since the queue may hold the last reference to the load.
    load.done_ = true;
    queue_.pop_front();
}

// Returns true so that advance can pass the result straight on and have the load popped. Progress
// stays where it was.
bool SceneLoading::fail(SceneLoad& load, Status status) {
    Log::error("background load: " + status.message());
    load.scene_.reset();
    load.status_ = status;
    load.done_ = true;
    engine_.reportLoadFailure(std::move(status));
    return true;
}

void SceneManager::loadScene(const std::string& name) {
    Engine::current().loadScene(name);
}
void SceneManager::reloadScene() {
    Engine::current().reloadScene();
}
std::string SceneManager::activeSceneName() {
    Engine* e = Engine::currentOrNull();
    return e ? e->activeSceneName() : std::string();
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneInBackground(const std::string& name) {
    if (auto* s = Engine::current().system<SceneLoading>()) return s->loadInBackground(name);
    return noService(name);
}

std::shared_ptr<SceneLoad> SceneManager::unloadSceneInBackground(const std::string& name) {
    if (auto* s = Engine::current().system<SceneLoading>()) return s->unloadInBackground(name);
    return noService(name);
}

std::shared_ptr<SceneLoad> SceneManager::noService(const std::string& name) {
    Status s = Status::Error("scene '" + name + "': no background scene service");
    Log::error(s.message());
    return SceneLoad::finished(name, s);
}

} // namespace eng
