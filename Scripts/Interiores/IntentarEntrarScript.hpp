#pragma once
// A locked house door: a confirm press knocks (a clip drawn from sonidos) and, one time in
// two, the player offers one of ten remarks to the dialogue box (white, not important). For
// 2.5 s after a knock the door answers nothing (doOnce, cleared by puedeVolver).
#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

namespace eng {
class AudioSource;
}

class DialogScript;
class GameInput;
class LangController;
class MasterPlayer;

class IntentarEntrarScript : public eng::Behaviour {
    ENG_COMPONENT(IntentarEntrarScript)
public:
    static constexpr int NumDialogos = 10;
    static constexpr float Espera = 2.5f;

    DialogScript* dialog = nullptr;
    LangController* lang = nullptr;
    GameInput* input = nullptr;
    MasterPlayer* master = nullptr;
    std::vector<eng::AssetRef> sonidos;
    eng::AudioSource* SonidoSource = nullptr;
    std::vector<std::string> dialogos;
    bool doOnce = false;

    void Start() override;
    void Interaction();
    void puedeVolver() { doOnce = false; }
    void GenerateText();

    static std::string Comprobar(const IntentarEntrarScript& d) {
        return d.sonidos.empty() ? "sonidos is empty: a knock needs a clip" : std::string();
    }
    static void Reflect(eng::ClassBuilder<IntentarEntrarScript>& c);
};
