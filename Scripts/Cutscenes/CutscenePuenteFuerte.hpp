#pragma once
// The scene at the broken bridge to the fort. Declared for the story until it is built: its started
// and finished flags, both saved.
#include "engine/core/reflect.hpp"

class CutscenePuenteFuerte : public eng::Behaviour {
    ENG_COMPONENT(CutscenePuenteFuerte)
public:
    bool terminoCutscene = false;
    bool comenzoCutscene = false;

    static void Reflect(eng::ClassBuilder<CutscenePuenteFuerte>& c) {
        c.field("comenzoCutscene", &CutscenePuenteFuerte::comenzoCutscene, eng::Saved)
            .field("terminoCutscene", &CutscenePuenteFuerte::terminoCutscene, eng::Saved);
    }
};
