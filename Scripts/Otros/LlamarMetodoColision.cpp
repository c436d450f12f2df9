/*
 * Runs a list of bound calls when one particular object enters the trigger.
 */
#include "Otros/LlamarMetodoColision.hpp"

#include "engine/physics/collider.hpp"

ENG_REGISTER(LlamarMetodoColision)

void LlamarMetodoColision::Reflect(eng::ClassBuilder<LlamarMetodoColision>& c) {
    c.field("Metodo", &LlamarMetodoColision::Metodo)
        .field("ObjetoColisionar", &LlamarMetodoColision::ObjetoColisionar)
        .field("DesactivarDespues", &LlamarMetodoColision::DesactivarDespues);
}

void LlamarMetodoColision::OnTriggerEnter(eng::Collider& other) {
    // The collider must sit on ObjetoColisionar itself; one on a child object does not count.
    if (&other.gameObject() != ObjetoColisionar) return;
    for (const eng::Call& llamada : Metodo)
        llamada();
    // Comes after the loop, so every call is made first.
    if (DesactivarDespues) gameObject().SetActive(false);
}
