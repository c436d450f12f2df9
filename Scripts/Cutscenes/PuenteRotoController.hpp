#pragma once
// The first bridge, which collapses behind the player. Declared for the story until it is
// built: the story keeps its object on until the bridge broke and marks the map at it.
#include "engine/core/reflect.hpp"

class PuenteRotoController : public eng::Behaviour {
    ENG_COMPONENT(PuenteRotoController)
public:
    static void Reflect(eng::ClassBuilder<PuenteRotoController>&) {}
};
