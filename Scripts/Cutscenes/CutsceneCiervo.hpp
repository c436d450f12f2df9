#pragma once
// The deer on the road to the port. A stand-in until the cutscenes land: its finished flag and
// the fawn's object.
#include "engine/core/reflect.hpp"

class CutsceneCiervo : public eng::Behaviour {
    ENG_COMPONENT(CutsceneCiervo)
public:
    bool cutsceneTerminada = false;
    eng::GameObject* Ciervo = nullptr;

    static void Reflect(eng::ClassBuilder<CutsceneCiervo>& c) {
        c.field("cutsceneTerminada", &CutsceneCiervo::cutsceneTerminada, eng::Saved)
            .field("Ciervo", &CutsceneCiervo::Ciervo, eng::Optional);
    }
};
