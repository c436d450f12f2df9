#pragma once
// The madman's scene at his post. Declared for the story until it is built: its started and
// finished flags, both saved.
#include "engine/core/reflect.hpp"

class CutsceneLoco : public eng::Behaviour {
    ENG_COMPONENT(CutsceneLoco)
public:
    bool terminoCutscene = false;
    bool comenzoCutscene = false;

    static void Reflect(eng::ClassBuilder<CutsceneLoco>& c) {
        c.field("comenzoCutscene", &CutsceneLoco::comenzoCutscene, eng::Saved)
            .field("terminoCutscene", &CutsceneLoco::terminoCutscene, eng::Saved);
    }
};
