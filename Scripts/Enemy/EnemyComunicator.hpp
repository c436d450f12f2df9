#pragma once
// On each hit collider of the creature's body (layer 14, tag "Enemy"): carries shots and
// thrown objects to the creature's EnemyScript among its parents.
#include "engine/core/reflect.hpp"

class EnemyScript;

class EnemyComunicator : public eng::Behaviour {
    ENG_COMPONENT(EnemyComunicator)
public:
    EnemyScript* enScript = nullptr;
    /// The shots this collider took and the damage of the last, for the state dump.
    int disparosRecibidos = 0;
    int ultimoDaño = 0;

    void Awake() override;
    void Disparado(int Daño);
    void Molesto();

    static void Reflect(eng::ClassBuilder<EnemyComunicator>& c);
};
