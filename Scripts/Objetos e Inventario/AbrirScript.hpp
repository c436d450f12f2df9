#pragma once
// A door, drawer or lid that opens and closes through its animator ("Open", "Close"). Locked
// until unlocked: the story sets puedeSerAbierto, or the player uses it while holding its key
// item, which the unlocking uses up (that press does not open it). A locked one rattles when
// tried, or offers nothing without a rattle. Opening, a free hand reaches for ManoPos and
// follows it while the door moves. Full hands refuse.
#include "engine/core/reflect.hpp"

namespace eng {
class Animator;
class AudioSource;
} // namespace eng

class GameInput;
class IKPlayer;
class MasterPlayer;

class AbrirScript : public eng::Behaviour {
    ENG_COMPONENT(AbrirScript)
public:
    bool puedeSerAbierto = false;
    bool Abierto = false;
    GameInput* input = nullptr;
    MasterPlayer* master = nullptr;
    eng::AudioSource* intentarAbrirSound = nullptr;
    eng::AudioSource* desbloqueadoSound = nullptr;
    eng::GameObject* ObjetoParaAbrir = nullptr;
    eng::GameObject* ManoPos = nullptr;

    void OnEnable() override;

    void Interaction();
    /// The locked reply.
    void intentarAbrir();
    /// Opens a closed one and closes an open one.
    void Abrir();

    static void Reflect(eng::ClassBuilder<AbrirScript>& c);

private:
    IKPlayer* ik = nullptr;
    eng::Animator* anim = nullptr;
    eng::AudioSource* sonido = nullptr;
    bool inicializado = false;
};
