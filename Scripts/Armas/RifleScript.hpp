#pragma once
// The rifle: ten bullets from "Municion2" boxes, 120 m, 2 damage.
#include "Armas/ArmaDeFuego.hpp"

class RifleScript : public ArmaDeFuego {
    ENG_COMPONENT(RifleScript)
public:
    RifleScript();
    static void Reflect(eng::ClassBuilder<RifleScript>& c) { c.base<ArmaDeFuego>(); }
};
