#pragma once
// The level controller. Placeholder: its own issue fills it in; the preferences read its
// brightness switch.
#include "engine/core/reflect.hpp"

class MapaController : public eng::Behaviour {
    ENG_COMPONENT(MapaController)
public:
    /// False: brightness changes are held back.
    bool activarBrillo = true;

    /// The road signs' texts for the current language; nothing yet.
    void GenerateText() {}

    static void Reflect(eng::ClassBuilder<MapaController>& c) {
        c.field("activarBrillo", &MapaController::activarBrillo);
    }
};
