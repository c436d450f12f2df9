#pragma once
// The three-by-three conversation with no texts, the model of the three-by-three members.
#include "NPCs/Conversacion.hpp"

class NPC3DialsTemplate : public Conversacion {
    ENG_COMPONENT(NPC3DialsTemplate)
public:
    static constexpr conversacion::Definicion Def{
        conversacion::Forma::TresPorTres, conversacion::Nombres::Plantilla, conversacion::Propio,
        conversacion::Tiempos::A,         conversacion::Lectura::Unidades,  false};

    const conversacion::Definicion& definicion() const override { return Def; }
    static void Reflect(eng::ClassBuilder<NPC3DialsTemplate>& c) { Reflejar(c.info(), Def); }
};
