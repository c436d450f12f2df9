#pragma once
// Don Fernando at the tavern counter: a blessing and a warning about the Ulbrenteza.
#include "NPCs/Conversacion.hpp"

class FernandoDial : public Conversacion {
    ENG_COMPONENT(FernandoDial)
public:
    static constexpr conversacion::Definicion Def{
        conversacion::Forma::DosPorDos, conversacion::Nombres::Antiguos, 2,
        conversacion::Tiempos::B,       conversacion::Lectura::Unidades, true};

    const conversacion::Definicion& definicion() const override { return Def; }
    static void Reflect(eng::ClassBuilder<FernandoDial>& c) { Reflejar(c.info(), Def); }
};
