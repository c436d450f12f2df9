#pragma once
// The opening in the tavern. A stand-in until the cutscenes land: its finished flag, which the
// story's first part waits for, and a record of each start with the volume it was given.
#include "engine/core/reflect.hpp"

#include <vector>

class StartCutsceneScript : public eng::Behaviour {
    ENG_COMPONENT(StartCutsceneScript)
public:
    bool CutsceneTerminada = false;
    std::vector<float> comienzos;

    void ComenzarCutscene(float OldVolume) { comienzos.push_back(OldVolume); }

    static void Reflect(eng::ClassBuilder<StartCutsceneScript>& c) {
        c.field("CutsceneTerminada", &StartCutsceneScript::CutsceneTerminada);
    }
};
