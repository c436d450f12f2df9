#pragma once
// The creature. A stand-in until the creature lands: the members the story and the cross write
// and read; PararSonidos and Exorcisado count their calls.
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
    bool puedeSerExorcisado = false;

    void PararSonidos() { ++sonidosParados; }
    void Exorcisado() { ++exorcismos; }

    int sonidosParados = 0;
    int exorcismos = 0;

    static void Reflect(eng::ClassBuilder<EnemyScript>& c);
};
