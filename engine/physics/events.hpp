#pragma once
// Delivery of physics callbacks: to every enabled behaviour on an active object, guarded so
// that a throwing handler is logged and the step goes on. Shared by the 3D and 2D worlds.
#include "engine/core/object.hpp"
#include "engine/physics/pair_tracker.hpp"

#include <functional>

namespace eng::physics_events {

/// Calls fn on each enabled behaviour of `self` and, when it is another object, of `body`
/// (the rigid body's object), as the components stand when the call starts.
void deliver(GameObject& self, GameObject* body, const char* what,
             const std::function<void(Behaviour&)>& fn);

template <typename C> using Handler = void (Behaviour::*)(C&);

/// The callback to both sides of a pair, each with the other collider.
template <typename C> void deliverBoth(C& a, C& b, const char* what, Handler<C> fn) {
    deliver(a.gameObject(), &a.bodyObject(), what, [&](Behaviour& h) { (h.*fn)(b); });
    deliver(b.gameObject(), &b.bodyObject(), what, [&](Behaviour& h) { (h.*fn)(a); });
}

template <typename C> struct TriggerHandlers {
    const char *exitName, *enterName, *stayName;
    Handler<C> exit, enter, stay;
};

/// Exits of pairs whose colliders still exist.
template <typename C>
void deliverExits(const std::vector<typename PairTracker<C>::Pair>& exits,
                  const TriggerHandlers<C>& h) {
    for (const auto& p : exits)
        if (p.alive()) deliverBoth<C>(*p.a, *p.b, h.exitName, h.exit);
}

/// Finishes the tracker's pass and delivers exits, then enters, then stays. An enter or stay
/// whose pair ended meanwhile (a handler deactivated one side) is skipped.
template <typename C> void deliverPass(PairTracker<C>& tracker, const TriggerHandlers<C>& h) {
    auto ch = tracker.finish();
    deliverExits<C>(ch.exits, h);
    auto current = [&](const typename PairTracker<C>::Pair& p) {
        return p.alive() && tracker.contains(*p.a, *p.b);
    };
    for (const auto& p : ch.enters)
        if (current(p)) deliverBoth<C>(*p.a, *p.b, h.enterName, h.enter);
    for (const auto& p : ch.stays)
        if (current(p)) deliverBoth<C>(*p.a, *p.b, h.stayName, h.stay);
}

} // namespace eng::physics_events
