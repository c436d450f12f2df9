#pragma once
// The big gate of Santo Antonio. A stand-in until the doors land: which of the three keys are
// placed.
#include "engine/core/reflect.hpp"

#include <vector>

class PuertaGrandeScript : public eng::Behaviour {
    ENG_COMPONENT(PuertaGrandeScript)
public:
    /// Cemetery, fort and tribe key.
    std::vector<bool> TieneLlaves;

    static void Reflect(eng::ClassBuilder<PuertaGrandeScript>& c) {
        c.field("TieneLlaves", &PuertaGrandeScript::TieneLlaves, eng::Saved);
    }
};
