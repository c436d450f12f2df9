#include "Controllers/StoryScript.hpp"

ENG_REGISTER(StoryScript)

void StoryScript::Reflect(eng::ClassBuilder<StoryScript>& c) {
    c.field("Dialogos", &StoryScript::Dialogos, eng::Saved)
        // --- read by the saver and the doors ---
        .field("ParteHistoria", &StoryScript::ParteHistoria, eng::Saved)
        .field("abrioPortonSantoAntonio", &StoryScript::abrioPortonSantoAntonio, eng::Saved)
        .field("abrioPuertaTribu", &StoryScript::abrioPuertaTribu, eng::Saved)
        // --- end ---
        .method("ComenzarHistoria", &StoryScript::ComenzarHistoria);
}
