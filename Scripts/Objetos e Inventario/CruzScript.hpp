#pragma once
// The cross: the item component the touch controls look for in the hand.
// Stand-in until the item itself is built: no fields or behaviour yet.
#include "engine/core/reflect.hpp"

class CruzScript : public eng::Behaviour {
    ENG_COMPONENT(CruzScript)
public:
    static void Reflect(eng::ClassBuilder<CruzScript>&) {}
};
