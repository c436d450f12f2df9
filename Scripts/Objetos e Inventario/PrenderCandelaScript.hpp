#pragma once
// A fire that the player lights by using it while holding one of its two lamps; once lit it
// refuses. Only the lamp in the hands counts, and an empty entry never matches empty hands.
#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

namespace eng {
class AudioSource;
}

class GameInput;
class LangController;
class MasterPlayer;

class PrenderCandelaScript : public eng::Behaviour {
    ENG_COMPONENT(PrenderCandelaScript)
public:
    MasterPlayer* master = nullptr;
    GameInput* input = nullptr;
    LangController* lang = nullptr;
    eng::GameObject* LlamaConLuz = nullptr;
    eng::AudioSource* SonidoEncendido = nullptr;
    std::vector<eng::GameObject*> Lamparas;
    std::string encFue;

    void Interaction();
    void GenerateText();

    static void Reflect(eng::ClassBuilder<PrenderCandelaScript>& c);

private:
    bool LamparaEnMano() const;
};
