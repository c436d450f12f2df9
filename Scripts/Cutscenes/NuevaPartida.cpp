/*
 * Start begins the opening cutscene before the story, so both references must be set in the scene
 * data by then.
 */
#include "Cutscenes/NuevaPartida.hpp"

#include "Controllers/StoryScript.hpp"
#include "Cutscenes/StartCutsceneScript.hpp"

#include "engine/audio/audio_listener.hpp"

ENG_REGISTER(NuevaPartida)

void NuevaPartida::Reflect(eng::ClassBuilder<NuevaPartida>& c) {
    c.field("cutscene", &NuevaPartida::cutscene).field("story", &NuevaPartida::story);
}

void NuevaPartida::Start() {
    cutscene->ComenzarCutscene(eng::AudioListener::volume);
    story->ComenzarHistoria();
}
