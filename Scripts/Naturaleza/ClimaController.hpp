#pragma once
// The weather. Placeholder: its own issue fills it in; the player hub already calls it.
#include "engine/core/reflect.hpp"

class ClimaController : public eng::Behaviour {
    ENG_COMPONENT(ClimaController)
public:
    /// Sets the weather sounds for the place the player is in (indoors or out).
    void SetVolumen() {}
    /// 0-2; saved. The weather's own issue gives it meaning.
    int ClimaState = 0;
    /// Rebuilds the weather from ClimaState after a load.
    void CargarClima() {}

    static void Reflect(eng::ClassBuilder<ClimaController>& c) {
        c.field("ClimaState", &ClimaController::ClimaState, eng::Saved)
            .method("SetVolumen", &ClimaController::SetVolumen)
            .method("CargarClima", &ClimaController::CargarClima);
    }
};
