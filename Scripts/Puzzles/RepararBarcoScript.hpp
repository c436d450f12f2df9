#pragma once
// The broken boat at the port. When the story allows it and the player carries the hammer and
// the nails, using it opens the nail minigame; its completion fades to black and back, sets the
// story's flag, uses up the nails (the hammer stays) and removes the repair spot.
#include "Controllers/TextData.hpp"

#include "engine/core/reflect.hpp"

#include <string>

class BlackscreenScript;
class DialogScript;
class GameInput;
class LangController;
class MartillarClavosScript;
class MasterPlayer;
class ObjetoScript;
class StoryScript;

class RepararBarcoScript : public eng::Behaviour {
    ENG_COMPONENT(RepararBarcoScript)
public:
    bool puedeReparar = false;
    MasterPlayer* master = nullptr;
    LangController* lang = nullptr;
    GameInput* input = nullptr;
    StoryScript* story = nullptr;
    BlackscreenScript* black = nullptr;
    DialogScript* dialog = nullptr;
    MartillarClavosScript* martillarPuzzle = nullptr;
    ObjetoScript* Martillo = nullptr;
    ObjetoScript* Clavos = nullptr;
    std::string necObjs, presRepr;

    void Interaction();
    void RepararBote();
    void GenerateText();

    static void Reflect(eng::ClassBuilder<RepararBarcoScript>& c);

private:
    eng::Routine Reparar();
    void GastarClavos();
    TextosComponente textos_{"RepararBarcoScript", {"necObjs", "presRepr"}};
};
