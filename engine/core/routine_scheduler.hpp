#pragma once
// Runs the routines of every component: started synchronously, resumed in the routine
// phase (or the end-of-frame phase) once their wait is over, in start order.
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

struct ObjectCell;

struct RoutineTask {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::shared_ptr<ObjectCell> ownerCell;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    RoutineWait wait;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    /// Runs the first step now; returns the handle (already finished if it never waited).
    RoutineHandle start(Component& owner, Routine routine);
    void stop(uint64_t id);
    void stopAll(Component& owner);
    bool running(uint64_t id) const;
    /// Resumes the routines whose wait is over, in start order.
    void runPhase();
    void runEndOfFramePhase();
    /// Drops every routine (scene unload).
    void clear();
    size_t count() const { return byId_.size(); }
    bool inEndOfFramePhase() const { return inEndOfFrame_; }
    const Clock& clock() const { return clock_; }

    static RoutineScheduler* current();
    void makeCurrent();

private:
    void resume(RoutineTask& t);
    void finish(RoutineTask& t);
    bool due(const RoutineTask& t) const;
    void compact();

    const Clock& clock_;
    uint64_t nextId_ = 0;
    bool inEndOfFrame_ = false;
    int depth_ = 0;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::unordered_map<uint64_t, RoutineTask*> byId_;
};

} // namespace eng
