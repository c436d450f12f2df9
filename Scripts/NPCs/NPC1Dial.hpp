#pragma once
// The villager on the harbour road, who finds the road eerie and feels watched.
#include "NPCs/Conversacion.hpp"

class NPC1Dial : public Conversacion {
    ENG_COMPONENT(NPC1Dial)
public:
    static constexpr conversacion::Definicion Def{
        conversacion::Forma::TresPorTres, conversacion::Nombres::Antiguos, 0,
        conversacion::Tiempos::A,         conversacion::Lectura::Unidades, true};

    const conversacion::Definicion& definicion() const override { return Def; }
    static void Reflect(eng::ClassBuilder<NPC1Dial>& c) { Reflejar(c.info(), Def); }
};
