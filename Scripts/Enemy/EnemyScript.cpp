#include "Enemy/EnemyScript.hpp"

ENG_REGISTER(EnemyScript)

void EnemyScript::Reflect(eng::ClassBuilder<EnemyScript>& c) {
    c.field("puedeSerExorcisado", &EnemyScript::puedeSerExorcisado)
        .method("Exorcisado", &EnemyScript::Exorcisado);
}
