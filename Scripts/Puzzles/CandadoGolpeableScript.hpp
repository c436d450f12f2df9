#pragma once
// The padlock's 2D trigger: the stone entering it starts a strike test on the overlay.
#include "engine/core/reflect.hpp"

class QuiebraCadenasScript;

class CandadoGolpeableScript : public eng::Behaviour {
    ENG_COMPONENT(CandadoGolpeableScript)
public:
    eng::GameObject* Piedra = nullptr;
    QuiebraCadenasScript* thisQuiebra = nullptr;

    void OnTriggerEnter2D(eng::Collider2D& other) override;

    static void Reflect(eng::ClassBuilder<CandadoGolpeableScript>& c);
};
