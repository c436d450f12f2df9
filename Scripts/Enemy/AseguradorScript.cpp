#include "Enemy/AseguradorScript.hpp"

#include "Player/MasterPlayer.hpp"

#include "engine/physics/collider.hpp"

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

void AseguradorScript::OnTriggerExit(eng::Collider& other) {
    if (EsJugador(other)) master->Seguro = false;
}
