#pragma once
// The priest's first scene at the cathedral. Declared for the story until it is built: its started
// and finished flags, both saved.
#include "engine/core/reflect.hpp"

class PrimeraCutsceneCatedral : public eng::Behaviour {
    ENG_COMPONENT(PrimeraCutsceneCatedral)
public:
    bool terminoCutscene = false;
    bool comenzoCutscene = false;

    static void Reflect(eng::ClassBuilder<PrimeraCutsceneCatedral>& c) {
        c.field("comenzoCutscene", &PrimeraCutsceneCatedral::comenzoCutscene, eng::Saved)
            .field("terminoCutscene", &PrimeraCutsceneCatedral::terminoCutscene, eng::Saved);
    }
};
