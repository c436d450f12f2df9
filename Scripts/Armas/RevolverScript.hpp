#pragma once
// The revolver: six bullets from "Municion1" boxes, 70 m, 1 or 2 damage.
#include "Armas/ArmaDeFuego.hpp"

class RevolverScript : public ArmaDeFuego {
    ENG_COMPONENT(RevolverScript)
public:
    RevolverScript();
    static void Reflect(eng::ClassBuilder<RevolverScript>& c) { c.base<ArmaDeFuego>(); }
};
