#pragma once
// A rope crossing. It answers only a player standing past its corner point (strictly beyond
// XMinimo, YMinimo and ZMinimo) with the rope carried; a confirm press then fades the player
// across to newPos. The rope stays in the inventory.
#include "engine/core/reflect.hpp"
#include "engine/core/routine.hpp"

namespace eng {
class AudioSource;
}

class BlackscreenScript;
class GameInput;
class MasterPlayer;
class ObjetoScript;

class PasarCuerdaScript : public eng::Behaviour {
    ENG_COMPONENT(PasarCuerdaScript)
public:
    MasterPlayer* master = nullptr;
    GameInput* input = nullptr;
    BlackscreenScript* black = nullptr;
    float XMinimo = 0, YMinimo = 0, ZMinimo = 0;
    ObjetoScript* Cuerda = nullptr;
    eng::GameObject* newPos = nullptr;
    eng::AudioSource* tirarCuerda = nullptr;

    void Interaction();
    /// Whether the player stands past the corner point.
    bool PasoLaEsquina() const;

    static void Reflect(eng::ClassBuilder<PasarCuerdaScript>& c);

private:
    eng::Routine Cruzar();
};
