#pragma once
// Painkillers: the item component the touch controls look for in the hand.
// Stand-in until the item itself is built: no fields or behaviour yet.
#include "engine/core/reflect.hpp"

class AnalgesicosScript : public eng::Behaviour {
    ENG_COMPONENT(AnalgesicosScript)
public:
    static void Reflect(eng::ClassBuilder<AnalgesicosScript>&) {}
};
