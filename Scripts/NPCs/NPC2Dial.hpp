#pragma once
// The tipsy villager whose wife will not let him into the house.
#include "NPCs/Conversacion.hpp"

class NPC2Dial : public Conversacion {
    ENG_COMPONENT(NPC2Dial)
public:
    static constexpr conversacion::Definicion Def{
        conversacion::Forma::DosPorDos, conversacion::Nombres::Antiguos, 1,
        conversacion::Tiempos::B,       conversacion::Lectura::Unidades, true};

    const conversacion::Definicion& definicion() const override { return Def; }
    static void Reflect(eng::ClassBuilder<NPC2Dial>& c) { Reflejar(c.info(), Def); }
};
