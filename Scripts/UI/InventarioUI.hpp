#pragma once
// What the inventory page needs of a carried item whichever item component it has: its slot
// number lives on its ObjetoScript, or on its ObjetoMunicionScript for ammunition boxes.
#include "engine/core/object.hpp"

namespace inventario_ui {

/// The item's `puestoActual`, or null when it has neither item component.
int* Puesto(eng::GameObject& item);

} // namespace inventario_ui
