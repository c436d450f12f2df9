#pragma once
// The revolver: only what the creature's strangling escape reads so far.
#include "engine/core/reflect.hpp"

class RevolverScript : public eng::Behaviour {
    ENG_COMPONENT(RevolverScript)
public:
    int Municion = 0;
    eng::TemplateRef sonidoPrefab;

    static void Reflect(eng::ClassBuilder<RevolverScript>& c) {
        c.field("Municion", &RevolverScript::Municion)
            .field("sonidoPrefab", &RevolverScript::sonidoPrefab, eng::Optional);
    }
};
