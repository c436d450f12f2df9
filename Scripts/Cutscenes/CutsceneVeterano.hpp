#pragma once
// The veteran's scene in his house. Declared for the story until it is built: its started and
// finished flags.
#include "engine/core/reflect.hpp"

class CutsceneVeterano : public eng::Behaviour {
    ENG_COMPONENT(CutsceneVeterano)
public:
    bool terminoCutscene = false;
    bool comenzoCutscene = false;

    static void Reflect(eng::ClassBuilder<CutsceneVeterano>& c) {
        c.field("comenzoCutscene", &CutsceneVeterano::comenzoCutscene, eng::Saved)
            .field("terminoCutscene", &CutsceneVeterano::terminoCutscene, eng::Saved);
    }
};
