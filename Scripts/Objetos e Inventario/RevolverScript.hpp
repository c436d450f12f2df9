#pragma once
// The revolver: the firearm component the touch controls look for in the hand.
// Stand-in until the item itself is built: no fields or behaviour yet.
#include "engine/core/reflect.hpp"

class RevolverScript : public eng::Behaviour {
    ENG_COMPONENT(RevolverScript)
public:
    static void Reflect(eng::ClassBuilder<RevolverScript>&) {}
};
