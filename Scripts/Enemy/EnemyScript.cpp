#include "Enemy/EnemyScript.hpp"

ENG_REGISTER(EnemyScript)

void EnemyScript::Reflect(eng::ClassBuilder<EnemyScript>& c) {
    c.field("EstadoAI", &EnemyScript::EstadoAI)
        .field("puedeCorrer", &EnemyScript::puedeCorrer)
        .field("PuedeDesaparecerDistancia", &EnemyScript::PuedeDesaparecerDistancia)
        .field("puntoHuida", &EnemyScript::puntoHuida, eng::Optional)
        .field("tiempoSpawnLargo", &EnemyScript::tiempoSpawnLargo)
        .field("puedeSerExorcisado", &EnemyScript::puedeSerExorcisado)
        .field("sonidosParados", &EnemyScript::sonidosParados, eng::Private)
        .method("PararSonidos", &EnemyScript::PararSonidos)
        .method("Exorcisado", &EnemyScript::Exorcisado);
}
