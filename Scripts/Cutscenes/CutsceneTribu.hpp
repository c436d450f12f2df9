#pragma once
// The scene in the tribe's village. Declared for the story until it is built: its started and
// finished flags, both saved.
#include "engine/core/reflect.hpp"

class CutsceneTribu : public eng::Behaviour {
    ENG_COMPONENT(CutsceneTribu)
public:
    bool terminoCutscene = false;
    bool comenzoCutscene = false;

    static void Reflect(eng::ClassBuilder<CutsceneTribu>& c) {
        c.field("comenzoCutscene", &CutsceneTribu::comenzoCutscene, eng::Saved)
            .field("terminoCutscene", &CutsceneTribu::terminoCutscene, eng::Saved);
    }
};
