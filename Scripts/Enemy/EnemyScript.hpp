#pragma once
// Stand-in until the creature lands: whether the creature can be exorcised now, and a record
// of the exorcisms it received.
#include "engine/core/reflect.hpp"

class EnemyScript : public eng::Behaviour {
    ENG_COMPONENT(EnemyScript)
public:
    bool puedeSerExorcisado = false;

    void Exorcisado() { ++exorcismos; }

    int exorcismos = 0;

    static void Reflect(eng::ClassBuilder<EnemyScript>& c);
};
