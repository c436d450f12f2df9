#pragma once
// The story state. For now only what the conversations use: `Dialogos`, one saved flag per
// conversation or one-time event (at least 39 entries), and `ComenzarHistoria`, which the
// main menu and the load sequence call and which does nothing yet.
#include "engine/core/reflect.hpp"

#include <vector>

class StoryScript : public eng::Behaviour {
    ENG_COMPONENT(StoryScript)
public:
    /// Entries 0 to 38 are taken by conversations and story boxes.
    static constexpr int MinDialogos = 39;

    std::vector<bool> Dialogos;
    // Read by the minigames (the story will own and save them).
    bool abrioPortonCementerio = false;
    bool reparoBote = false;

    void ComenzarHistoria() {}

    static void Reflect(eng::ClassBuilder<StoryScript>& c);
};
