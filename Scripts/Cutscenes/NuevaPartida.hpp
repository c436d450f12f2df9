#pragma once
// A new game started straight from the scene, without the main menu: at start it hands over
// to the opening with the listener volume in force and starts the story, as the menu's new
// game does after its fade. Placed only in scenes/NuevaPartida.json.
#include "engine/core/reflect.hpp"

class StartCutsceneScript;
class StoryScript;

class NuevaPartida : public eng::Behaviour {
    ENG_COMPONENT(NuevaPartida)
public:
    StartCutsceneScript* cutscene = nullptr;
    StoryScript* story = nullptr;

    void Start() override;

    static void Reflect(eng::ClassBuilder<NuevaPartida>& c);
};
