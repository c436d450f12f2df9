#pragma once
// Stand-in for the save-file service: only what the death screen asks of it. Its own work
// replaces this file.
#include "engine/core/reflect.hpp"

class SaveController : public eng::Behaviour {
    ENG_COMPONENT(SaveController)
public:
    /// Whether a saved game exists; set by hand until the real service lands.
    bool haySave = false;
    bool TieneSave() { return haySave; }

    static void Reflect(eng::ClassBuilder<SaveController>&) {}
};
