#pragma once
// Stand-in for the opening cutscene: only the entry a load that found no save hands over to.
// It records the calls; the opening itself is built with the cutscenes.
#include "engine/core/reflect.hpp"

class StartCutsceneScript : public eng::Behaviour {
    ENG_COMPONENT(StartCutsceneScript)
public:
    int comienzos = 0;
    float ultimoVolumen = -1;

    void ComenzarCutscene(float oldVolume) {
        ++comienzos;
        ultimoVolumen = oldVolume;
    }

    static void Reflect(eng::ClassBuilder<StartCutsceneScript>& c) {
        c.method("ComenzarCutscene", &StartCutsceneScript::ComenzarCutscene);
    }
};
