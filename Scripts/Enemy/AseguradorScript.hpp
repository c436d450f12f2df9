#pragma once
// A safe zone: entering it (when Asegurar is set) makes the player safe from the timed
// spawner; leaving any zone clears it.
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
};
