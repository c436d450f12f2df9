#pragma once
// The four inventory slots. Placeholder: its own issue fills in the slots' behaviour; the
// player hub already switches what the inventory may do and reaches the held item.
#include "engine/core/reflect.hpp"

#include <vector>

class InventoryScript : public eng::Behaviour {
    ENG_COMPONENT(InventoryScript)
public:
    /// The carried item objects, one per slot (empty slots null).
    std::vector<eng::GameObject*> Slot;
    /// The held item, or null for empty hands.
    eng::GameObject* currentObj = nullptr;
    /// 1-based slot of the held item, 0 for empty hands.
    int ActiveSlot = 0;
    bool PuedeSortear = true;
    bool puedeDropear = true;
    bool PuedeEquipar = true;

    static void Reflect(eng::ClassBuilder<InventoryScript>& c) {
        c.field("Slot", &InventoryScript::Slot, eng::Saved | eng::Optional)
            .field("currentObj", &InventoryScript::currentObj, eng::Optional)
            .field("ActiveSlot", &InventoryScript::ActiveSlot)
            .field("PuedeSortear", &InventoryScript::PuedeSortear)
            .field("puedeDropear", &InventoryScript::puedeDropear)
            .field("PuedeEquipar", &InventoryScript::PuedeEquipar);
    }
};
