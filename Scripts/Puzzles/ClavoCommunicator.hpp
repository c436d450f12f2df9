#pragma once
// A nail slot's 2D trigger: a loose nail entering an empty slot is placed; the hammer's strike
// box entering it drives the slot's nail and is switched off at once.
#include "engine/core/reflect.hpp"

class MartillarClavosScript;

class ClavoCommunicator : public eng::Behaviour {
    ENG_COMPONENT(ClavoCommunicator)
public:
    int thisClavo = 0;
    MartillarClavosScript* martillarParent = nullptr;

    void OnTriggerEnter2D(eng::Collider2D& other) override;

    static void Reflect(eng::ClassBuilder<ClavoCommunicator>& c);
};
