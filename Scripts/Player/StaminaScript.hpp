#pragma once
// Stamina, which limits running. Placeholder: its own issue adds the drain, the bar and
// the running field of view; the player hub already adds the boost of a hit.
#include "engine/core/reflect.hpp"

class StaminaScript : public eng::Behaviour {
    ENG_COMPONENT(StaminaScript)
public:
    /// 0 to 1.
    float stamina = 1;
    bool activarStamina = false;

    static void Reflect(eng::ClassBuilder<StaminaScript>& c) {
        c.field("stamina", &StaminaScript::stamina)
            .field("activarStamina", &StaminaScript::activarStamina);
    }
};
