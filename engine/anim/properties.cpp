/*
 * Keeps a table from property name to binder and applies a binder to an object on request.
 */
#include "engine/anim/properties.hpp"

#include "engine/core/object.hpp"

#include <map>

namespace eng {

namespace {
std::map<std::string, AnimProperties::Binder>& binders() {
    // Built on first use, so define works from static initialisers in whatever order they run.
    static std::map<std::string, AnimProperties::Binder> m = [] {
        std::map<std::string, AnimProperties::Binder> b;
        // Both accessors hold a reference to the object and must not be called after it is gone.
        b["active"] = [](GameObject& g) -> PropertyAccess {
            return {[&g] { return g.activeSelf() ? 1.f : 0.f; },
                    [&g](float v) { g.SetActive(v > 0.5f); }};
        };
        return b;
    }();
    return m;
}
} // namespace

void AnimProperties::define(const std::string& name, Binder binder) {
    binders()[name] = std::move(binder);
}

PropertyAccess AnimProperties::bind(const std::string& name, GameObject& obj) {
    auto it = binders().find(name);
    return it == binders().end() ? PropertyAccess{} : it->second(obj);
}

bool AnimProperties::known(const std::string& name) {
    return binders().count(name) > 0;
}

} // namespace eng
