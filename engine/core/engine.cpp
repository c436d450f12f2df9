/*
 * Runs the game one frame at a time: step() advances the clock, then takes systems, behaviours,
 * delayed calls and routines through a fixed sequence of phases. Scene objects report to the
 * component hooks, which fill one list of awoken per-frame behaviours and one queue waiting for
 * Start; the update passes and the start phase work from these. A destroyed component has its
 * entries nulled, not erased, so a running loop keeps its indexes. Scene loads requested during a
 * frame wait for cleanup(), its last phase.
 */
#include "engine/core/engine.hpp"

#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/reflect.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace eng {

namespace {
// Head of a chain linked through previous_: a new engine hides the older one until it is
// destroyed.
Engine* g_engine = nullptr;
}

// The switch has no default, so a compiler can warn about a phase added to the enum but not here;
// "?" is left for values outside it.
const char* framePhaseName(FramePhase p) {
    switch (p) {
    case FramePhase::TimeStep:
        return "TimeStep";
    case FramePhase::Input:
        return "Input";
    case FramePhase::UiEvents:
        return "UiEvents";
    case FramePhase::Start:
        return "Start";
    case FramePhase::FixedSteps:
        return "FixedSteps";
    case FramePhase::StartAgain:
        return "StartAgain";
    case FramePhase::Update:
        return "Update";
    case FramePhase::DelayedCalls:
        return "DelayedCalls";
    case FramePhase::Routines:
        return "Routines";
    case FramePhase::Navigation:
        return "Navigation";
    case FramePhase::Animation:
        return "Animation";
    case FramePhase::Layout:
        return "Layout";
    case FramePhase::LateUpdate:
        return "LateUpdate";
    case FramePhase::Render:
        return "Render";
    case FramePhase::EndOfFrame:
        return "EndOfFrame";
    case FramePhase::Cleanup:
        return "Cleanup";
    }
    return "?";
}

// The loader reads config_, not the parameter, which has been moved from by then. A failed
// registry check throws before g_engine changes, so the previous engine stays current.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)), routines_(clock_), invokes_(clock_),
      loader_(std::make_unique<SceneLoader>(config_.dataRoot / "scenes")) {
    // Two classes under one name would merge their tables: no engine starts on that.
    if (Status s = Registry::check(); !s) throw std::logic_error(s.message());
    clock_.fixedDeltaTime = config_.fixedDeltaTime;
    previous_ = g_engine;
    g_engine = this;
    routines_.makeCurrent();
}

// Systems are destroyed while this engine is still the current one, so their destructors can reach
// it. previous_ is restored without a check, so engines have to be destroyed in reverse order of
// creation.
Engine::~Engine() {
    shutdown();
    systems_.clear();
    g_engine = previous_;
    if (previous_) previous_->routines_.makeCurrent();
}

Engine& Engine::current() {
    if (!g_engine) {
        // A caller that needs an engine has no sensible way on without one.
        std::fputs("fatal: Engine::current() called with no engine; create an eng::Engine "
                   "first (Engine::currentOrNull() tests for one)\n",
                   stderr);
        std::abort();
    }
    return *g_engine;
}
Engine* Engine::currentOrNull() {
    return g_engine;
}

// Visits systems in the order they were added. fn must not add a system, because growth of the
// vector would invalidate the loop.
void Engine::forEachSystem(const std::function<void(System&)>& fn) {
    for (auto& e : systems_)
        fn(*e.system);
}

// ---- scenes ------------------------------------------------------------------------------

std::string Engine::activeSceneName() const {
    return scene_ ? scene_->name() : std::string();
}

std::filesystem::path Engine::scenePath(const std::string& name) const {
    return config_.dataRoot / "scenes" / (name + ".json");
}

Result<std::filesystem::path> Engine::sceneFile(const std::string& name) const {
    // The search for two dots covers the whole name, so "a..b" is refused just like a name with a
    // separator, before the disk is looked at.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find("..") != std::string::npos)
        return Status::Error("bad scene name '" + name + "'");
    auto path = scenePath(name);
    if (!std::filesystem::exists(path))
        return Status::Error("scene '" + name + "' not found (" + path.string() + ")");
    return path;
}

Result<std::unique_ptr<Scene>> Engine::buildScene(const std::string& name) {
    auto path = sceneFile(name);
    if (!path) return path.status();
    return buildSceneFile(path.value());
}

Result<std::unique_ptr<Scene>> Engine::buildSceneFile(const std::filesystem::path& file) {
    // The scene is named by the file's stem, so town.json becomes "town". If loading fails, the
    // partly filled scene is destroyed on return and the active one is not touched.
    auto scene = std::make_unique<Scene>(*this, file.stem().string());
    Status s = loader_->loadInto(*scene, file);
    if (!s) return s;
    return scene;
}

// Systems are told first, while the scene's objects still exist. The schedulers and lists are
// emptied last, because destroying components may still go through componentDestroyed(), which
// uses them.
void Engine::unloadScene() {
    if (!scene_) return;
    forEachSystem([&](System& s) { s.sceneUnloading(*scene_); });
    scene_->teardown();
    scene_.reset();
    routines_.clear();
    invokes_.clear();
    behaviours_.clear();
    startQueue_.clear();
}

// The scene must not be null. It becomes scene_ before activate(), so code run by the activation
// already finds it through scene(); systems hear of it once activation is over.
void Engine::activateScene(std::unique_ptr<Scene> scene) {
    unloadScene();
    scene_ = std::move(scene);
    scene_->activate();
    forEachSystem([&](System& s) { s.sceneLoaded(*scene_); });
}

Status Engine::loadSceneNow(const std::string& name) {
    // Built before anything is unloaded, so a failed load leaves the old scene running.
    auto built = buildScene(name);
    if (!built) return built.status();
    activateScene(std::move(built.value()));
    return Status::Ok();
}

// Keeps only the name, since switching here would clear lists that an update pass may be walking.
// The last request in a frame wins, and an empty name counts as none.
void Engine::loadScene(const std::string& name) {
    pendingLoad_ = name;
}

// ---- object model hooks ------------------------------------------------------------------

void Engine::objectDeactivated(GameObject& obj) {
    forEachSystem([&](System& s) { s.objectDeactivated(obj); });
}

void Engine::objectActivated(GameObject& obj) {
    forEachSystem([&](System& s) { s.objectActivated(obj); });
}

// Only classes flagged perFrame get a slot. The slot index lets componentDestroyed() find the
// entry without a search, and the dirty flag makes the next runUpdate() sort the list.
void Engine::componentAwoken(Component& c) {
    if (!c.classInfo().perFrame) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        c.updateSlot_ = behaviours_.size();
        behaviours_.push_back({b, c.executionOrder(), c.sceneOrder()});
        behavioursDirty_ = true;
    }
}

void Engine::componentEnabled(Component& c) {
    // Start runs once in a component's life, and switching it off and on before that must not
    // queue it twice.
    if (c.started_ || c.startQueued_) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        c.startQueued_ = true;
        startQueue_.push_back(b);
    }
}

void Engine::componentDestroyed(Component& c) {
    routines_.stopAll(c);
    invokes_.cancelAll(c);
    // The entry is compared with the component itself, because the index may be unset or out of
    // date and must not null another behaviour's slot.
    if (c.updateSlot_ < behaviours_.size() && behaviours_[c.updateSlot_].b == &c) {
        behaviours_[c.updateSlot_].b = nullptr;
        ++behavioursRemoved_;
    }
    c.updateSlot_ = SIZE_MAX;
    if (c.startQueued_)
        std::replace(startQueue_.begin(), startQueue_.end(),
                     static_cast<Behaviour*>(dynamic_cast<Behaviour*>(&c)),
                     static_cast<Behaviour*>(nullptr));
}

// ---- the frame ---------------------------------------------------------------------------

void Engine::phase(FramePhase p) {
    if (phaseObserver_) phaseObserver_(p);
}

// Works on a swapped-out queue, so behaviours enabled by a Start call land in the fresh one and
// wait for the next start phase, which may be StartAgain in the same frame.
void Engine::runStartPhase() {
    if (startQueue_.empty()) return;
    std::vector<Behaviour*> queue;
    queue.swap(startQueue_);
    std::vector<Behaviour*> waiting;
    std::stable_sort(queue.begin(), queue.end(), [](Behaviour* a, Behaviour* b) {
        // Entries nulled by destruction sort to the front. Two nulls compare as equal, which the
        // sort needs for a consistent order.
        if (!a || !b) return b != nullptr && a == nullptr;
        if (a->executionOrder() != b->executionOrder())
            return a->executionOrder() < b->executionOrder();
        return a->sceneOrder() < b->sceneOrder();
    });
    for (Behaviour* b : queue) {
        if (!b) continue;
        // Cleared before the checks below, so a behaviour skipped as inactive can be queued again.
        b->startQueued_ = false;
        if (b->started_) continue;
        if (!b->isActiveAndEnabled()) continue; // queued again at its next OnEnable
        // Set before the call: a Start that throws is not repeated, and the behaviour still gets
        // its updates.
        b->started_ = true;
        guarded(*b, "Start", [&] { b->Start(); });
    }
}

void Engine::runUpdate(bool late) {
    // Nulled entries cost little to skip, so removals alone trigger a cleanup only from the 65th
    // on; a new behaviour triggers it at once. Nulls have to go before the slot loop below, which
    // dereferences each entry.
    if (behavioursDirty_ || behavioursRemoved_ > 64) {
        behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                         [](const BehaviourSlot& s) { return !s.b; }),
                          behaviours_.end());
        behavioursRemoved_ = 0;
        std::stable_sort(behaviours_.begin(), behaviours_.end(),
                         [](const BehaviourSlot& a, const BehaviourSlot& b) {
                             if (a.order != b.order) return a.order < b.order;
                             return a.seq < b.seq;
                         });
        // Sorting moved the entries, and componentDestroyed() relies on these indexes.
        for (size_t i = 0; i < behaviours_.size(); ++i)
            behaviours_[i].b->updateSlot_ = i;
        behavioursDirty_ = false;
    }
    // The count is fixed first, so behaviours awoken during the pass wait for the next one.
    // Indexing is used because an append can reallocate the vector.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i].b;
        if (!b || !b->started_ || !b->enabled_ || !b->gameObject().activeInHierarchy()) continue;
        if (late)
            guarded(*b, "LateUpdate", [&] { b->LateUpdate(); });
        else
            guarded(*b, "Update", [&] { b->Update(); });
    }
}

// Turns uneven frame times into equal steps and carries the rest over. With a step of 0.02, a
// frame of 0.05 runs two steps and leaves 0.01; a further frame of 0.01 then completes a third.
// The list is not sorted here, so newly awoken behaviours run last until the next runUpdate().
void Engine::runFixedSteps() {
    fixedAccumulator_ += clock_.deltaTime;
    const float fixed = clock_.fixedDeltaTime;
    const float frameDt = clock_.deltaTime;
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the sum just short of it. A step
    // length of zero or less runs nothing.
    while (fixed > 0 && fixedAccumulator_ + 1e-7 >= fixed && steps < clock_.maxFixedSteps) {
        clock_.inFixedStep = true;
        // Code that reads Time::deltaTime() inside FixedUpdate gets the step length; the frame's
        // own value returns after the loop.
        clock_.deltaTime = fixed;
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i].b;
            if (b && b->started_ && b->isActiveAndEnabled())
                guarded(*b, "FixedUpdate", [&] { b->FixedUpdate(); });
        }
        forEachSystem([&](System& s) { s.fixedStep(fixed); });
        clock_.fixedTime += fixed;
        fixedAccumulator_ -= fixed;
        ++steps;
    }
    // At the cap, the backlog is cut to one step at most. With a step of 0.02, a remaining 0.5
    // becomes 0.02, so one slow frame does not burden many later ones.
    if (steps == clock_.maxFixedSteps)
        fixedAccumulator_ = std::min<double>(fixedAccumulator_, fixed);
    clock_.inFixedStep = false;
    clock_.deltaTime = frameDt;
}

void Engine::cleanup() {
    if (scene_) scene_->processDestroys(true);
    // If a built scene and a named load are both waiting, the built one is activated first and
    // then replaced by the named one, provided that one loads.
    if (pendingScene_) activateScene(std::move(pendingScene_));
    if (!pendingLoad_.empty()) {
        // Taken out before the load, so a loadScene() call made while the new scene activates is
        // kept for the end of the next frame.
        std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        auto built = buildScene(name);
        if (built) {
            activateScene(std::move(built.value()));
            lastLoad_ = Status::Ok();
        } else {
            lastLoad_ = built.status();
            Log::error(lastLoad_.message());
        }
    }
}

void Engine::step(float realDt) {
    routines_.makeCurrent();
    phase(FramePhase::TimeStep);
    // NaN and infinity count as 0, and a negative time is raised to 0, so the clocks never run
    // backwards. With a timeScale of 0.5, a real 0.04 under the cap gives a deltaTime of 0.02.
    float real = std::clamp(std::isfinite(realDt) ? realDt : 0.f, 0.f, clock_.maxDeltaTime);
    ++clock_.frameCount;
    clock_.unscaledDeltaTime = real;
    clock_.deltaTime = real * clock_.timeScale;
    clock_.unscaledTime += real;
    clock_.time += clock_.deltaTime;

    phase(FramePhase::Input);
    forEachSystem([](System& s) { s.inputPhase(); });
    phase(FramePhase::UiEvents);
    forEachSystem([](System& s) { s.uiEventPhase(); });

    phase(FramePhase::Start);
    runStartPhase();
    phase(FramePhase::FixedSteps);
    runFixedSteps();
    phase(FramePhase::StartAgain);
    runStartPhase();
    phase(FramePhase::Update);
    runUpdate(false);
    phase(FramePhase::DelayedCalls);
    invokes_.runPhase();
    phase(FramePhase::Routines);
    routines_.runPhase();
    phase(FramePhase::Navigation);
    // Navigation and animation get scaled time: at a timeScale of 0 they receive 0, while Update
    // calls go on.
    forEachSystem([&](System& s) { s.navigationPhase(clock_.deltaTime); });
    phase(FramePhase::Animation);
    forEachSystem([&](System& s) { s.animationPhase(clock_.deltaTime); });
    phase(FramePhase::Layout);
    forEachSystem([](System& s) { s.layoutPhase(); });
    phase(FramePhase::LateUpdate);
    runUpdate(true);
    phase(FramePhase::Render);
    forEachSystem([](System& s) { s.renderPhase(); });
    phase(FramePhase::EndOfFrame);
    routines_.runEndOfFramePhase();
    phase(FramePhase::Cleanup);
    cleanup();
}

// The flag turns later calls into no-ops, so the destructor can follow an explicit shutdown. A
// scene still waiting is dropped without being activated.
void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    pendingScene_.reset();
    if (scene_) {
        for (GameObject* g : scene_->allObjects()) {
            if (!g->activeInHierarchy()) continue;
            for (auto& c : g->components()) {
                if (!c->isActiveAndEnabled() || !c->awoken()) continue;
                guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
            }
        }
    }
    // The scene goes before the systems, which still have to handle sceneUnloading(). They then
    // stop in reverse order of addition, so a later one can still use those added before it.
    unloadScene();
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it)
        it->system->shutdown();
}

// ---- Time --------------------------------------------------------------------------------

static Clock& clockRef() {
    static Clock none;
    Engine* e = Engine::currentOrNull();
    return e ? e->clock() : none;
}

float Time::deltaTime() {
    return clockRef().deltaTime;
}
float Time::unscaledDeltaTime() {
    return clockRef().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return clockRef().fixedDeltaTime;
}
double Time::time() {
    return clockRef().time;
}
double Time::unscaledTime() {
    return clockRef().unscaledTime;
}
float Time::timeScale() {
    return clockRef().timeScale;
}
void Time::setTimeScale(float s) {
    // A negative scale becomes 0. So does NaN, because its comparison fails and std::max then
    // returns the first argument.
    clockRef().timeScale = std::max(0.f, s);
}
uint64_t Time::frameCount() {
    return clockRef().frameCount;
}

} // namespace eng
