/*
 * Keeps the player's Seguro flag in step with the zones around them: entry sets it, while exit
 * works it out again from an overlap query instead of simply clearing it.
 */
#include "Enemy/AseguradorScript.hpp"

#include "Player/MasterPlayer.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"

ENG_REGISTER(AseguradorScript)

void AseguradorScript::Reflect(eng::ClassBuilder<AseguradorScript>& c) {
    c.field("Asegurar", &AseguradorScript::Asegurar).field("master", &AseguradorScript::master);
}

bool AseguradorScript::EsJugador(const eng::Collider& other) const {
    return &other.gameObject() == &master->gameObject();
}

void AseguradorScript::OnTriggerEnter(eng::Collider& other) {
    if (Asegurar && EsJugador(other)) master->Seguro = true;
}

bool AseguradorScript::EnOtraZona() const {
    const eng::Vec3 p = master->transform().position() + eng::Vec3{0, 0.9f, 0};
    // The zones are triggers, so the query has to ask for triggers as well.
    for (eng::Collider* c : eng::Physics::OverlapSphere(p, 0.3f, eng::Physics::AllLayers,
                                                        eng::QueryTriggers::Collide)) {
        // The zone being left may still overlap the player at this moment, so it must not count.
        if (!c->isTrigger || &c->gameObject() == &gameObject()) continue;
        const AseguradorScript* otra = c->gameObject().get<AseguradorScript>();
        if (otra && otra->Asegurar && otra->isActiveAndEnabled()) return true;
    }
    return false;
}

void AseguradorScript::OnTriggerExit(eng::Collider& other) {
    if (EsJugador(other)) master->Seguro = EnOtraZona();
}
