#pragma once
// A throwable: only the throw strength that the creature's hit relay reads so far.
#include "engine/core/reflect.hpp"

class ObjetoLanzableScript : public eng::Behaviour {
    ENG_COMPONENT(ObjetoLanzableScript)
public:
    float potenciaLance = 0;

    static void Reflect(eng::ClassBuilder<ObjetoLanzableScript>& c) {
        c.field("potenciaLance", &ObjetoLanzableScript::potenciaLance);
    }
};
