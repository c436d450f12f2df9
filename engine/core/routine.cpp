/*
 * Runs coroutines as tasks, one step at a time. start() runs a routine up to its first wait, each
 * awaiter stores a RoutineWait in the task through suspendOn(), and the two phase functions resume
 * tasks whose wait is over. A nested routine shares its parent's task, whose leaf moves down to
 * the child and back up when the child ends. Awaiters find their clock through g_current, which
 * the scheduler sets before it runs any step. A finished task loses its root at once but stays in
 * tasks_ until compact(), so loops over the list stay valid.
 */
#include "engine/core/routine.hpp"

#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/routine_scheduler.hpp"

#include <algorithm>

namespace eng {

namespace {
RoutineScheduler* g_current = nullptr;

RoutineTask* taskOf(Routine::Handle h) {
    return h.promise().task;
}
} // namespace

// ---- Routine -----------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// Runs when a coroutine reaches its end. A child hands control straight back to its parent within
// the same step, while a root marks the task done and returns to the resume() call that ran it.
// The frame stays suspended here, so its stored error can still be read afterwards.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        if (p.task) p.task->leaf = p.parent;
        return p.parent;
    }
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
}

// The child inherits the task before it runs, so a wait inside it is recorded on the same task and
// later resumes the child, not the parent. Returning its handle starts it immediately.
std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) {
    child.promise().parent = parent;
    child.promise().task = taskOf(parent);
    if (RoutineTask* t = taskOf(parent)) t->leaf = child;
    return child;
}

// Passes a child's exception up one level at a time. If nobody catches it, it ends up in the
// root's promise, where resume() reports it.
void Routine::ChildAwaiter::await_resume() {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

// ---- waits -------------------------------------------------------------------------------

namespace detail {
void suspendOn(Routine::Handle h, RoutineWait wait) {
    RoutineTask* t = taskOf(h);
    if (!t) return; // a routine awaited outside the scheduler never resumes
    t->leaf = h;
    t->wait = std::move(wait);
}
} // namespace detail

static const Clock& clockNow() {
    static Clock none;
    return g_current ? g_current->clock() : none;
}

static uint64_t nextFrame() {
    return clockNow().frameCount + 1;
}

// Sets a frame as well as a deadline, so even a wait of zero seconds lasts until the next frame.
static void suspendTimed(Routine::Handle h, RoutineWait::Kind kind, double until) {
    RoutineWait w;
    w.kind = kind;
    w.until = until;
    w.frame = nextFrame();
    detail::suspendOn(h, std::move(w));
}

void Seconds::await_suspend(Routine::Handle h) {
    suspendTimed(h, RoutineWait::Kind::GameTime, clockNow().time + double(seconds));
}

void RealSeconds::await_suspend(Routine::Handle h) {
    suspendTimed(h, RoutineWait::Kind::RealTime, clockNow().unscaledTime + double(seconds));
}

void NextFrame::await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Frame;
    w.frame = nextFrame();
    detail::suspendOn(h, std::move(w));
}

void Frames::await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Frame;
    // Clamped before the unsigned cast, which would turn a negative count into a huge one. At
    // frame 100, a count of 3 gives frame 103, and 0 or -2 gives 101.
    w.frame = clockNow().frameCount + uint64_t(std::max(1, count));
    detail::suspendOn(h, std::move(w));
}

void Until::await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.frame = nextFrame();
    w.predicate = std::move(predicate);
    detail::suspendOn(h, std::move(w));
}

void EndOfFrame::await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::EndOfFrame;
    // A wait begun during the end-of-frame phase is for the next frame's phase: at frame 50 it
    // stores 51, elsewhere 50. A routine looping on this wait thus runs once per frame.
    bool inEof = g_current && g_current->inEndOfFramePhase();
    w.frame = clockNow().frameCount + (inEof ? 1 : 0);
    detail::suspendOn(h, std::move(w));
}

bool RoutineHandle::running() const {
    return g_current && id_ && g_current->running(id_);
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Routine;
    w.routineId = id_;
    detail::suspendOn(h, std::move(w));
}

// ---- scheduler ---------------------------------------------------------------------------

RoutineScheduler* RoutineScheduler::current() {
    return g_current;
}
void RoutineScheduler::makeCurrent() {
    g_current = this;
}

RoutineScheduler::~RoutineScheduler() {
    clear();
    if (g_current == this) g_current = nullptr;
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    g_current = this;
    if (!routine.valid()) return {};
    auto task = std::make_unique<RoutineTask>();
    // Ids start at 1, which leaves 0 for the empty handle.
    task->id = ++nextId_;
    task->owner = &owner;
    task->ownerCell = owner.cell();
    // From here the task owns the coroutine frame, and finish() destroys it. Everything is
    // registered before the first step, so code in that step can already query or stop the
    // routine.
    task->root = routine.release();
    task->root.promise().task = task.get();
    task->leaf = task->root;
    RoutineTask& t = *task;
    tasks_.push_back(std::move(task));
    byId_[t.id] = &t;
    ++owner.routineCount_;
    RoutineHandle handle(t.id);
    resume(t);
    return handle;
}

void RoutineScheduler::resume(RoutineTask& t) {
    RoutineScheduler* previous = g_current;
    g_current = this;
    t.running = true;
    // Cleared before the step because the next await inside it writes the new wait here.
    t.wait = RoutineWait{};
    ++depth_;
    t.leaf.resume();
    --depth_;
    t.running = false;
    g_current = previous ? previous : this;
    if (std::exception_ptr error = t.root.promise().error) {
        guarded(*t.owner, "routine", [&] { std::rethrow_exception(error); });
        t.done = true;
    }
    // Also completes a stop requested from inside the step, which finish() could only note at that
    // time.
    if (t.done || t.stopped) finish(t);
}

void RoutineScheduler::finish(RoutineTask& t) {
    if (!t.root) return;
    if (t.running) {
        t.stopped = true; // destroyed once its current step returns
        return;
    }
    // Destroying the root is enough for nested routines too, since the Routine objects that own
    // the child frames live in their parents' frames.
    t.root.destroy();
    t.root = nullptr;
    t.done = true;
    // The owner pointer may dangle once the component is gone, so the cell is checked before
    // touching it.
    if (t.ownerCell && t.ownerCell->ptr) --t.owner->routineCount_;
    byId_.erase(t.id);
}

void RoutineScheduler::stop(uint64_t id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    it->second->stopped = true;
    finish(*it->second);
}

void RoutineScheduler::stopAll(Component& owner) {
    if (owner.routineCount_ <= 0) return;
    for (auto& t : tasks_)
        if (t->root && t->owner == &owner && t->ownerCell == owner.cell()) {
            t->stopped = true;
            finish(*t);
        }
}

bool RoutineScheduler::running(uint64_t id) const {
    auto it = byId_.find(id);
    return it != byId_.end() && !it->second->done && !it->second->stopped;
}

bool RoutineScheduler::due(const RoutineTask& t) const {
    const RoutineWait& w = t.wait;
    const Clock& c = clock_;
    switch (w.kind) {
    case RoutineWait::Kind::Ready:
        return true;
    case RoutineWait::Kind::GameTime:
        // The tolerance absorbs rounding in summed frame times. A 0.5 second wait begun at 2.0 is
        // due at 2.5 and passes at 2.499995, but not at 2.49.
        return c.frameCount >= w.frame && c.time + 1e-5 >= w.until;
    case RoutineWait::Kind::RealTime:
        return c.frameCount >= w.frame && c.unscaledTime + 1e-5 >= w.until;
    case RoutineWait::Kind::Frame:
        return c.frameCount >= w.frame;
    case RoutineWait::Kind::Until:
        return c.frameCount >= w.frame && w.predicate && w.predicate();
    case RoutineWait::Kind::EndOfFrame:
        return false;
    case RoutineWait::Kind::Routine:
        // If the awaited routine started earlier and ends in this phase, the waiter resumes in the
        // same pass; if it started later, the waiter resumes in the next one.
        return !running(w.routineId);
    }
    return false;
}

void RoutineScheduler::runPhase() {
    g_current = this;
    // Steps may start routines and grow tasks_. The fixed count leaves those for the next phase,
    // and the reference below survives reallocation because tasks are held by pointer.
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (!t.root || t.done || t.stopped) continue;
        if (!t.ownerCell->ptr) {
            finish(t);
            continue;
        }
        if (due(t)) resume(t);
    }
    compact();
}

void RoutineScheduler::runEndOfFramePhase() {
    g_current = this;
    inEndOfFrame_ = true;
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask& t = *tasks_[i];
        if (!t.root || t.done || t.stopped) continue;
        if (t.wait.kind == RoutineWait::Kind::EndOfFrame && clock_.frameCount >= t.wait.frame)
            resume(t);
    }
    inEndOfFrame_ = false;
    compact();
}

void RoutineScheduler::compact() {
    // A step is still on the call stack, and its callers hold references to tasks and indexes into
    // the list.
    if (depth_ > 0) return;
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                                [](const std::unique_ptr<RoutineTask>& t) { return !t->root; }),
                 tasks_.end());
}

void RoutineScheduler::clear() {
    for (auto& t : tasks_)
        if (t->root && !t->running) {
            t->root.destroy();
            t->root = nullptr;
        }
    tasks_.clear();
    byId_.clear();
}

} // namespace eng
