#pragma once
// The tribe's door from the inside: once the story allows it, a touch opens it for good
// (abrioPuertaTribu) and the vain attempt outside is switched off. CargarAbrir opens it again
// after a load.
#include "engine/core/reflect.hpp"

namespace eng {
class Animator;
class AudioSource;
} // namespace eng

class GameInput;
class MasterPlayer;
class StoryScript;

class PuertaTribuAbrir : public eng::Behaviour {
    ENG_COMPONENT(PuertaTribuAbrir)
public:
    MasterPlayer* master = nullptr;
    GameInput* input = nullptr;
    StoryScript* story = nullptr;
    eng::GameObject* IntentarAbrir = nullptr;
    eng::Animator* Anim = nullptr;
    eng::AudioSource* Sonido = nullptr;

    void Interaction();
    void CargarAbrir();

    static void Reflect(eng::ClassBuilder<PuertaTribuAbrir>& c);
};
