/*
 * Passes hits on one collider to the EnemyScript that Awake finds; if there is none, Awake logs an
 * error and the calls go no further.
 */
#include "Enemy/EnemyComunicator.hpp"

#include "Enemy/EnemyScript.hpp"

#include "engine/core/log.hpp"

ENG_REGISTER(EnemyComunicator)

void EnemyComunicator::Reflect(eng::ClassBuilder<EnemyComunicator>& c) {
    c.method("Disparado", &EnemyComunicator::Disparado)
        .method("Molesto", &EnemyComunicator::Molesto);
}

void EnemyComunicator::Awake() {
    // Found early so that the creature's own scene check can already follow the relay.
    enScript = getInParents<EnemyScript>(true);
    if (!enScript)
        eng::Log::error("EnemyComunicator on '" + gameObject().name() +
                        "': no EnemyScript among its parents");
}

void EnemyComunicator::Disparado(int Daño) {
    // Counted before passing on, so shots that the creature ignores show up too.
    ++disparosRecibidos;
    ultimoDaño = Daño;
    if (enScript) enScript->Disparado(Daño);
}

void EnemyComunicator::Molesto() {
    if (enScript) enScript->Molesto();
}
