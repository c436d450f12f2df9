#pragma once
// Stand-in until the opening cutscene lands: records each start with the volume it was given.
#include "engine/core/reflect.hpp"

#include <vector>

class StartCutsceneScript : public eng::Behaviour {
    ENG_COMPONENT(StartCutsceneScript)
public:
    std::vector<float> comienzos;

    void ComenzarCutscene(float OldVolume) { comienzos.push_back(OldVolume); }

    static void Reflect(eng::ClassBuilder<StartCutsceneScript>& c) {
        c.method("ComenzarCutscene", &StartCutsceneScript::ComenzarCutscene);
    }
};
