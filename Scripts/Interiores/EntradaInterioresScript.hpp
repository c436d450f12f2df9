#pragma once
// A door between outdoors and an interior. A stand-in until the doors land: the two members
// the story and its tests use; no passage runs.
#include "engine/core/reflect.hpp"

class EntradaInterioresScript : public eng::Behaviour {
    ENG_COMPONENT(EntradaInterioresScript)
public:
    /// The door can be used; a passage clears it while it runs.
    bool puedeEntrar = false;
    /// Passing this door saves the game.
    bool GUARDAR = false;

    static void Reflect(eng::ClassBuilder<EntradaInterioresScript>& c) {
        c.field("puedeEntrar", &EntradaInterioresScript::puedeEntrar)
            .field("GUARDAR", &EntradaInterioresScript::GUARDAR);
    }
};
