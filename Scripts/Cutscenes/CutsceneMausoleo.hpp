#pragma once
// The keeper's scene in the crypt. Declared for the story until it is built: its started and
// finished flags, both saved.
#include "engine/core/reflect.hpp"

class CutsceneMausoleo : public eng::Behaviour {
    ENG_COMPONENT(CutsceneMausoleo)
public:
    bool terminoCutscene = false;
    bool comenzoCutscene = false;

    static void Reflect(eng::ClassBuilder<CutsceneMausoleo>& c) {
        c.field("comenzoCutscene", &CutsceneMausoleo::comenzoCutscene, eng::Saved)
            .field("terminoCutscene", &CutsceneMausoleo::terminoCutscene, eng::Saved);
    }
};
