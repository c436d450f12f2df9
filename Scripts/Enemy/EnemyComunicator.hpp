#pragma once
// Stand-in until the creature lands: a hit collider of the creature that records the shots it
// takes.
#include "engine/core/reflect.hpp"

class EnemyComunicator : public eng::Behaviour {
    ENG_COMPONENT(EnemyComunicator)
public:
    void Disparado(int Daño);

    int disparosRecibidos = 0;
    int ultimoDaño = 0;

    static void Reflect(eng::ClassBuilder<EnemyComunicator>& c);
};
