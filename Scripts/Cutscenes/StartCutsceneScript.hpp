#pragma once
// The opening in the tavern. A stand-in until the cutscenes land: its finished flag, which the
// story's first part waits for.
#include "engine/core/reflect.hpp"

class StartCutsceneScript : public eng::Behaviour {
    ENG_COMPONENT(StartCutsceneScript)
public:
    bool CutsceneTerminada = false;

    static void Reflect(eng::ClassBuilder<StartCutsceneScript>& c) {
        c.field("CutsceneTerminada", &StartCutsceneScript::CutsceneTerminada);
    }
};
