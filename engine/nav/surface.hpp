#pragma once
// Marks a scene as navigable and carries its bake settings (scene data names them as the
// NavMeshSettings fields). When the scene loads, the navigation system bakes the static
// colliders on `layerMask`, or reads the cached mesh of the same geometry and settings.
#include "engine/core/object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/nav/types.hpp"

namespace eng {

class NavMeshSurface : public Component, public NavMeshSettings {
    ENG_COMPONENT(NavMeshSurface)
public:
    int layerMask = -1; // colliders on these layers are baked

    const NavMeshSettings& settings() const { return *this; }
    static void Reflect(ClassBuilder<NavMeshSurface>& c);
};

} // namespace eng
