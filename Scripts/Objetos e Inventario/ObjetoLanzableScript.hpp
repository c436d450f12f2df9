#pragma once
// A throwable item: the component the touch controls look for in the hand.
// Stand-in until the item itself is built: no fields or behaviour yet.
#include "engine/core/reflect.hpp"

class ObjetoLanzableScript : public eng::Behaviour {
    ENG_COMPONENT(ObjetoLanzableScript)
public:
    static void Reflect(eng::ClassBuilder<ObjetoLanzableScript>&) {}
};
