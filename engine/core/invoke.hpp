#pragma once
// Delayed calls by method name. A call belongs to its target component, runs on the game
// clock in the delayed-call phase (never in the frame it was scheduled), survives the
// object being switched off, and is dropped only when the component is destroyed.
#include "engine/core/time.hpp"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Component;
struct ObjectCell;
struct MethodInfo;

class InvokeQueue {
public:
    explicit InvokeQueue(const Clock& clock) : clock_(clock) {}

    /// False (and an error logged) when the method is unknown, takes an argument, or the
    /// period is < 0.
    bool schedule(Component& target, const std::string& method, float delay, float period);
    void cancel(const Component& target, const std::string& method);
    void cancelAll(const Component& target);
    bool pending(const Component& target, const std::string& method) const;
    bool pendingAny(const Component& target) const;
    /// Fires the due calls: by due time, then scheduling order; at most once per frame each.
    void runPhase();
    void clear() {
        heap_.clear();
        deferred_.clear();
    }
    size_t count() const;

private:
    struct Pending {
        double due;
        uint64_t seq;
        uint64_t frame; // scheduled in this frame: not before the next one
        float period;   // 0 = once
        bool cancelled;
        Component* target;
        std::shared_ptr<ObjectCell> cell;
        const MethodInfo* method;
    };
    static bool later(const Pending& a, const Pending& b);

    const Clock& clock_;
    uint64_t seq_ = 0;
    std::vector<Pending> heap_;
    std::vector<Pending> deferred_;
};

} // namespace eng
