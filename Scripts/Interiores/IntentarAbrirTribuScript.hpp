#pragma once
// The vain attempt at the tribe's door, a short camera scene of about ten seconds: the hands
// are emptied first and only then is interaction switched off (a held item's put-away handler
// switches the ray back on), the player is put at PlayerPos, strains at the door with both
// hands on its grips, lets go and says one of three remarks; then everything is given back,
// unless the player died meanwhile. The attempt can be repeated, never while one runs.
#include "engine/core/reflect.hpp"
#include "engine/core/routine.hpp"

#include <string>

class DialogScript;
class GameInput;
class LangController;
class MasterPlayer;

class IntentarAbrirTribuScript : public eng::Behaviour {
    ENG_COMPONENT(IntentarAbrirTribuScript)
public:
    /// Hand weights change by this much per second.
    static constexpr float VelocidadManos = 2.f;

    bool puedeIntentar = true;
    MasterPlayer* master = nullptr;
    GameInput* input = nullptr;
    LangController* lang = nullptr;
    DialogScript* dialog = nullptr;
    eng::GameObject* CutsceneCam = nullptr;
    eng::GameObject* PlayerPos = nullptr;
    eng::GameObject* LeftHand = nullptr;
    eng::GameObject* RightHand = nullptr;
    std::string dlg1, dlg2, dlg3;

    void Interaction();
    void GenerateText();

    static void Reflect(eng::ClassBuilder<IntentarAbrirTribuScript>& c);

private:
    eng::Routine Intento();
    void Empezar();
    /// Moves both hands' weights toward `meta` at VelocidadManos, frame by frame.
    eng::Routine Pesos(float meta);
    void Devolver();
    void Camara(bool encendida);

    eng::GameObject* viejoDerecha_ = nullptr;
    eng::GameObject* viejoIzquierda_ = nullptr;
};
