#pragma once
// The in-game screen's canvas (inventory, map and log pages). Placeholder: its own issue
// fills it in; the player hub already opens and closes it and switches its page.
#include "engine/core/reflect.hpp"

class InventoryCanvasScript : public eng::Behaviour {
    ENG_COMPONENT(InventoryCanvasScript)
public:
    void PonerMapa() {}
    void PonerInventory() {}

    static void Reflect(eng::ClassBuilder<InventoryCanvasScript>& c) {
        c.method("PonerMapa", &InventoryCanvasScript::PonerMapa)
            .method("PonerInventory", &InventoryCanvasScript::PonerInventory);
    }
};
