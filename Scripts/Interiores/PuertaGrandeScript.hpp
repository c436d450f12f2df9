#pragma once
// The big gate: three keys, placed one press each in any order while held in front of it;
// a placed key shows in the gate and is saved (TieneLlaves). When the third is in the gate
// opens and the story records it. After a load CargarPuerta shows the placed keys and, when
// the story says it was opened, opens it again in silence.
#include "engine/core/reflect.hpp"

#include <vector>

namespace eng {
class Animator;
class AudioSource;
} // namespace eng

class GameInput;
class LangController;
class MasterPlayer;
class StoryScript;

class PuertaGrandeScript : public eng::Behaviour {
    ENG_COMPONENT(PuertaGrandeScript)
public:
    static constexpr int NumLlaves = 3;

    MasterPlayer* master = nullptr;
    GameInput* input = nullptr;
    LangController* lang = nullptr;
    StoryScript* story = nullptr;
    eng::Animator* PuertaGrandeAnim = nullptr;
    std::vector<eng::GameObject*> LlavesObjs;
    std::vector<eng::GameObject*> LlavesProps;
    std::vector<bool> TieneLlaves;
    eng::AudioSource* LlaveSound = nullptr;
    eng::AudioSource* AbriendoSound = nullptr;

    void Awake() override;
    void Interaction();
    void CheckPuerta();
    void CargarPuerta();

    /// Three keys and three props, none empty.
    static std::string Comprobar(const PuertaGrandeScript& p);
    static void Reflect(eng::ClassBuilder<PuertaGrandeScript>& c);

private:
    /// The index of the held key in LlavesObjs, or -1.
    int LlaveEnMano() const;
};
