#pragma once
// The rifle: the firearm component the touch controls look for in the hand.
// Stand-in until the item itself is built: no fields or behaviour yet.
#include "engine/core/reflect.hpp"

class RifleScript : public eng::Behaviour {
    ENG_COMPONENT(RifleScript)
public:
    static void Reflect(eng::ClassBuilder<RifleScript>&) {}
};
