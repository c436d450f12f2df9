#pragma once
// The nearest enabled component of a type on an object or its ancestors (internal).
#include "engine/core/object.hpp"

namespace eng {

template <typename T> T* nearestEnabledInParents(const Transform& from) {
    for (const Transform* t = &from; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* found = dynamic_cast<T*>(c.get()); found && found->isActiveAndEnabled())
                return found;
    return nullptr;
}

} // namespace eng
