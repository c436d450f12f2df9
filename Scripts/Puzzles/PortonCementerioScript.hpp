#pragma once
// The cemetery's chained gate. With a stone carried, using it opens the padlock minigame;
// without one, a remark. Once the padlock breaks the gate opens for good (a saved story flag,
// re-applied at load by CargarPuertasCementerio).
#include "Controllers/TextData.hpp"

#include "engine/core/reflect.hpp"

#include <string>
#include <vector>

class DialogScript;
class GameInput;
class LangController;
class MasterPlayer;
class QuiebraCadenasScript;
class StoryScript;

namespace eng {
class Animator;
class AudioSource;
} // namespace eng

class PortonCementerioScript : public eng::Behaviour {
    ENG_COMPONENT(PortonCementerioScript)
public:
    MasterPlayer* master = nullptr;
    LangController* lang = nullptr;
    GameInput* input = nullptr;
    DialogScript* dialog = nullptr;
    StoryScript* story = nullptr;
    QuiebraCadenasScript* Cadenas = nullptr;
    std::vector<eng::Animator*> PuertasAnims;
    eng::AudioSource* PuertaAbriendoSound = nullptr;
    std::vector<eng::GameObject*> CadenasProps;
    std::string NecPie;

    void Interaction();
    void Abrir();
    void CargarPuertasCementerio();
    void GenerateText();

    static void Reflect(eng::ClassBuilder<PortonCementerioScript>& c);

private:
    TextosComponente textos_{"PortonCementerioScript", {"NecPie"}};
};
