/*
 * Runs a physics callback on one object's behaviours, then on its rigid body's, allowing for
 * handlers that destroy or disable later targets.
 */
#include "engine/physics/events.hpp"

#include "engine/core/guard.hpp"

#include <vector>

namespace eng::physics_events {

namespace {

void deliverTo(GameObject& obj, const char* what, const std::function<void(Behaviour&)>& fn) {
    if (obj.destroyed() || !obj.activeInHierarchy()) return;
    // The list is fixed before the first handler runs, and each entry is checked again just before
    // its turn.
    std::vector<Ref<Behaviour>> targets;
    for (auto& c : obj.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
    for (auto& ref : targets) {
        Behaviour* b = ref.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        guarded(*b, what, [&] { fn(*b); });
    }
}

} // namespace

void deliver(GameObject& self, GameObject* body, const char* what,
             const std::function<void(Behaviour&)>& fn) {
    // Held as a Ref because the handlers of self may destroy it.
    Ref<GameObject> bodyRef(body != &self ? body : nullptr);
    deliverTo(self, what, fn);
    if (bodyRef) deliverTo(*bodyRef, what, fn);
}

} // namespace eng::physics_events
