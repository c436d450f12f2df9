#pragma once
// An action zone: when a collider of ObjetoColisionar enters the trigger, the scene-bound
// calls of Metodo run; with DesactivarDespues the zone then switches its own object off.
#include "engine/core/call.hpp"

#include <vector>

class LlamarMetodoColision : public eng::Behaviour {
    ENG_COMPONENT(LlamarMetodoColision)
public:
    std::vector<eng::Call> Metodo;
    eng::GameObject* ObjetoColisionar = nullptr;
    bool DesactivarDespues = false;

    void OnTriggerEnter(eng::Collider& other) override;

    static void Reflect(eng::ClassBuilder<LlamarMetodoColision>& c);
};
