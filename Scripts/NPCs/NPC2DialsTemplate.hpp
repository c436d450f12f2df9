#pragma once
// The two-by-two conversation with no texts, the model of the two-by-two members.
#include "NPCs/Conversacion.hpp"

class NPC2DialsTemplate : public Conversacion {
    ENG_COMPONENT(NPC2DialsTemplate)
public:
    static constexpr conversacion::Definicion Def{
        conversacion::Forma::DosPorDos, conversacion::Nombres::Plantilla, conversacion::Propio,
        conversacion::Tiempos::B,       conversacion::Lectura::Unidades,  false};

    const conversacion::Definicion& definicion() const override { return Def; }
    static void Reflect(eng::ClassBuilder<NPC2DialsTemplate>& c) { Reflejar(c.info(), Def); }
};
