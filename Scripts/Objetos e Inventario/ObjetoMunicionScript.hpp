#pragma once
// Stand-in for the ammunition box's item behaviour until the ammunition work lands: only the
// members the inventory tab reads and calls; the removals record their calls.
#include "engine/core/reflect.hpp"

class ObjetoMunicionScript : public eng::Behaviour {
    ENG_COMPONENT(ObjetoMunicionScript)
public:
    bool EnInventario = false;
    int puestoActual = 0;
    int llamadasConsumir = 0;
    int llamadasConsumirObjetoFondo = 0;

    void Consumir() { ++llamadasConsumir; }
    void ConsumirObjetoFondo() { ++llamadasConsumirObjetoFondo; }

    static void Reflect(eng::ClassBuilder<ObjetoMunicionScript>& c) {
        c.field("EnInventario", &ObjetoMunicionScript::EnInventario, eng::Saved)
            .field("puestoActual", &ObjetoMunicionScript::puestoActual, eng::Saved)
            .method("Consumir", &ObjetoMunicionScript::Consumir)
            .method("ConsumirObjetoFondo", &ObjetoMunicionScript::ConsumirObjetoFondo);
    }
};
