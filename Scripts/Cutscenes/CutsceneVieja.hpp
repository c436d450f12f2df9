#pragma once
// The grandmother's scene at her hut. Declared for the story until it is built: its started and
// finished flags, both saved.
#include "engine/core/reflect.hpp"

class CutsceneVieja : public eng::Behaviour {
    ENG_COMPONENT(CutsceneVieja)
public:
    bool terminoCutscene = false;
    bool comenzoCutscene = false;

    static void Reflect(eng::ClassBuilder<CutsceneVieja>& c) {
        c.field("comenzoCutscene", &CutsceneVieja::comenzoCutscene, eng::Saved)
            .field("terminoCutscene", &CutsceneVieja::terminoCutscene, eng::Saved);
    }
};
