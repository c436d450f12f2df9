#pragma once
// Beside a throwable: a strong enough throw that strikes the creature ("Enemy" with its
// relay) annoys it into a run, once per 5 s; the throw's strength is spent on the hit.
#include "engine/core/reflect.hpp"

class ObjetoLanzableScript;

class LanzableMolestadorEnemy : public eng::Behaviour {
    ENG_COMPONENT(LanzableMolestadorEnemy)
public:
    ObjetoLanzableScript* lanzable = nullptr;
    bool doOnce = false;

    void Start() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void doAgain() { doOnce = false; }

    static void Reflect(eng::ClassBuilder<LanzableMolestadorEnemy>& c);
};
