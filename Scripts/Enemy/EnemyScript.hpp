#pragma once
// The creature. A stand-in until the creature lands: only the members the story writes and
// reads; PararSonidos counts its calls.
#include "engine/core/reflect.hpp"

class EnemyScript : public eng::Behaviour {
    ENG_COMPONENT(EnemyScript)
public:
    /// 0 still, 1 chasing, 2 fleeing, 3 final fight, 99 dead.
    int EstadoAI = 0;
    bool puedeCorrer = false;
    bool PuedeDesaparecerDistancia = false;
    eng::GameObject* puntoHuida = nullptr;
    float tiempoSpawnLargo = 0;
    int sonidosParados = 0;

    void PararSonidos() { ++sonidosParados; }

    static void Reflect(eng::ClassBuilder<EnemyScript>& c);
};
