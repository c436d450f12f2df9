#pragma once
// The weather. Placeholder: its own issue fills it in; the player hub already calls it.
#include "engine/core/reflect.hpp"

class ClimaController : public eng::Behaviour {
    ENG_COMPONENT(ClimaController)
public:
    /// Sets the weather sounds for the place the player is in (indoors or out).
    void SetVolumen() {}

    static void Reflect(eng::ClassBuilder<ClimaController>& c) {
        c.method("SetVolumen", &ClimaController::SetVolumen);
    }
};
