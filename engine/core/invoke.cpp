/*
 * Keeps delayed calls in a heap with the earliest on top and fires the due ones once a frame.
 * schedule() checks the method and pushes an entry; runPhase() pops what is due and pushes
 * repeating calls back. Cancelling only marks an entry, which leaves the heap when its time comes.
 */
#include "engine/core/invoke.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflect.hpp"

#include <algorithm>

namespace eng {

// The standard heap keeps its greatest element on top, so ordering by "later" puts the earliest
// call there. seq settles ties in scheduling order.
bool InvokeQueue::later(const Pending& a, const Pending& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.seq > b.seq;
}

bool InvokeQueue::schedule(Component& target, const std::string& method, float delay,
                           float period) {
    const MethodInfo* m = target.classInfo().method(method);
    if (!m) {
        Log::error(str("Invoke: ", target.className(), " on '", target.name(), "' has no method '",
                       method, "'"));
        return false;
    }
    if (m->arg != ArgKind::None) {
        Log::error(str("Invoke: ", target.className(), ".", method, " on '", target.name(),
                       "' takes ", argKindName(m->arg), " and a delayed call passes none"));
        return false;
    }
    if (period < 0.f) return false;
    Pending c{clock_.time + double(std::max(0.f, delay)),
              ++seq_,
              clock_.frameCount,
              period,
              false,
              &target,
              target.cell(),
              m};
    heap_.push_back(std::move(c));
    std::push_heap(heap_.begin(), heap_.end(), later);
    return true;
}

void InvokeQueue::cancel(const Component& target, const std::string& method) {
    // Holds entries only while runPhase() is running, so a fired method can also cancel calls set
    // aside in that pass.
    for (auto& c : deferred_)
        if (c.target == &target && c.method->name == method) c.cancelled = true;
    // The cell is compared too, since a new component may reuse the address of a destroyed one.
    for (auto& c : heap_)
        if (c.target == &target && c.cell == target.cell() && c.method->name == method)
            c.cancelled = true;
}

void InvokeQueue::cancelAll(const Component& target) {
    for (auto& c : deferred_)
        if (c.target == &target) c.cancelled = true;
    for (auto& c : heap_)
        if (c.target == &target && c.cell == target.cell()) c.cancelled = true;
}

bool InvokeQueue::pending(const Component& target, const std::string& method) const {
    for (auto& c : heap_)
        if (!c.cancelled && c.target == &target && c.cell == target.cell() &&
            c.method->name == method)
            return true;
    return false;
}

bool InvokeQueue::pendingAny(const Component& target) const {
    for (auto& c : heap_)
        if (!c.cancelled && c.target == &target && c.cell == target.cell()) return true;
    return false;
}

size_t InvokeQueue::count() const {
    return size_t(
        std::count_if(heap_.begin(), heap_.end(), [](const Pending& c) { return !c.cancelled; }));
}

void InvokeQueue::runPhase() {
    std::vector<Pending>& notYet = deferred_; // due by time but scheduled this frame
    while (!heap_.empty() && heap_.front().due <= clock_.time + 1e-5) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        Pending c = std::move(heap_.back());
        heap_.pop_back();
        if (c.cancelled || !c.cell->ptr) continue;
        // Set aside, not pushed back at once, or the loop would pop the same entry forever.
        if (c.frame >= clock_.frameCount) {
            notYet.push_back(std::move(c));
            continue;
        }
        if (c.period > 0.f) {
            // Queued before the call, so the call itself can cancel its next firing.
            Pending next = c;
            // Counted from the due time, not from now, so lateness does not add up: a call due at
            // 1.0 with period 0.5 that fires at 1.2 is next due at 1.5.
            next.due = c.due + double(c.period);
            next.frame = clock_.frameCount; // at most one firing per frame
            next.seq = ++seq_;
            heap_.push_back(std::move(next));
            std::push_heap(heap_.begin(), heap_.end(), later);
        }
        callChecked(*c.target, *c.method, Value{});
    }
    for (auto& c : notYet) {
        heap_.push_back(std::move(c));
        std::push_heap(heap_.begin(), heap_.end(), later);
    }
    notYet.clear();
}

} // namespace eng
