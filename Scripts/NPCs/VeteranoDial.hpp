#pragma once
// The old war veteran of Santo Antonio, after his scene: where the three keys lie, whether the
// creature can be fought, and the war. His lines read in whole seconds (units ÷ 25, remainder
// dropped), his leaves mark nothing and he has no final lines, so every address starts him
// over; Dialogos[3] is only read.
#include "NPCs/Conversacion.hpp"

class VeteranoDial : public Conversacion {
    ENG_COMPONENT(VeteranoDial)
public:
    static constexpr conversacion::Definicion Def{conversacion::Forma::TresPorTres,
                                                  conversacion::Nombres::Antiguos,
                                                  3,
                                                  conversacion::Tiempos::A,
                                                  conversacion::Lectura::SegundosEnteros,
                                                  true,
                                                  false,
                                                  false};

    const conversacion::Definicion& definicion() const override { return Def; }
    static void Reflect(eng::ClassBuilder<VeteranoDial>& c) { Reflejar(c.info(), Def); }
};
