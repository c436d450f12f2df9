#pragma once
// The villager with the news of the war; his flag is his own, so a fresh scene starts him over.
#include "NPCs/Conversacion.hpp"

class NPC3Dial : public Conversacion {
    ENG_COMPONENT(NPC3Dial)
public:
    static constexpr conversacion::Definicion Def{
        conversacion::Forma::DosPorDos, conversacion::Nombres::Antiguos, conversacion::Propio,
        conversacion::Tiempos::B,       conversacion::Lectura::Unidades, true};

    const conversacion::Definicion& definicion() const override { return Def; }
    static void Reflect(eng::ClassBuilder<NPC3Dial>& c) { Reflejar(c.info(), Def); }
};
