#include "Controllers/StoryScript.hpp"

ENG_REGISTER(StoryScript)

void StoryScript::Reflect(eng::ClassBuilder<StoryScript>& c) {
    c.field("Dialogos", &StoryScript::Dialogos, eng::Saved)
        .method("ComenzarHistoria", &StoryScript::ComenzarHistoria);
}
