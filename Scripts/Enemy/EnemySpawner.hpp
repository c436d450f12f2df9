#pragma once
// The creature's spawner. A stand-in until the creature lands: the two members the story
// writes.
#include "engine/core/reflect.hpp"

class EnemySpawner : public eng::Behaviour {
    ENG_COMPONENT(EnemySpawner)
public:
    float TiempoMaximo = 0;
    bool puedeContar = false;

    static void Reflect(eng::ClassBuilder<EnemySpawner>& c) {
        c.field("TiempoMaximo", &EnemySpawner::TiempoMaximo, eng::Saved)
            .field("puedeContar", &EnemySpawner::puedeContar, eng::Saved);
    }
};
