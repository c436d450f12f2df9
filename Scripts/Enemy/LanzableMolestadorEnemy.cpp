/*
 * Turns a hard throw that hits the creature into a call to Molesto on its EnemyScript. Start
 * fetches the throwable beside this component, and OnCollisionEnter reads the throw's strength
 * from it, passes the hit on through the relay, and starts the pause that doAgain ends.
 */
#include "Enemy/LanzableMolestadorEnemy.hpp"

#include "Enemy/EnemyComunicator.hpp"
#include "Enemy/EnemyScript.hpp"
#include "Objetos e Inventario/ObjetoLanzableScript.hpp"

#include "engine/core/log.hpp"
#include "engine/physics/collision.hpp"

ENG_REGISTER(LanzableMolestadorEnemy)

void LanzableMolestadorEnemy::Reflect(eng::ClassBuilder<LanzableMolestadorEnemy>& c) {
    c.field("doOnce", &LanzableMolestadorEnemy::doOnce)
        .method("doAgain", &LanzableMolestadorEnemy::doAgain);
}

void LanzableMolestadorEnemy::Start() {
    lanzable = get<ObjetoLanzableScript>();
    if (!lanzable)
        eng::Log::error("LanzableMolestadorEnemy on '" + gameObject().name() +
                        "': no ObjetoLanzableScript on the object");
}

void LanzableMolestadorEnemy::OnCollisionEnter(const eng::Collision& collision) {
    // The strength must be above 0.5; exactly 0.5 is ignored.
    if (!lanzable || lanzable->potenciaLance <= 0.5f || doOnce || !collision.gameObject ||
        !collision.gameObject->compareTag("Enemy"))
        return;
    const EnemyComunicator* relay = collision.gameObject->get<EnemyComunicator>();
    // Returning here leaves the strength and doOnce untouched, so a hit without a relay starts no
    // pause.
    if (!relay || !relay->enScript) {
        eng::Log::error("LanzableMolestadorEnemy on '" + gameObject().name() + "': '" +
                        collision.gameObject->name() + "' is tagged \"Enemy\" but has no relay");
        return;
    }
    relay->enScript->Molesto();
    // With the strength at 0, later bounces of the same throw fail the test above.
    lanzable->potenciaLance = 0;
    doOnce = true;
    Invoke("doAgain", 5);
}
