#pragma once
// A safe zone: entering it (when Asegurar is set) makes the player safe from the timed
// spawner. Leaving it clears that, unless the player still stands in another safe zone
// (zones overlap at their edges, and a teleport may land in one zone as it leaves another).
#include "engine/core/reflect.hpp"

class MasterPlayer;

class AseguradorScript : public eng::Behaviour {
    ENG_COMPONENT(AseguradorScript)
public:
    bool Asegurar = true;
    MasterPlayer* master = nullptr;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

    static void Reflect(eng::ClassBuilder<AseguradorScript>& c);

private:
    bool EsJugador(const eng::Collider& other) const;
    bool EnOtraZona() const;
};
