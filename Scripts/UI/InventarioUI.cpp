/*
 * Looks up an item's slot number by trying one item component, then the other.
 */
#include "UI/InventarioUI.hpp"

#include "Objetos e Inventario/ObjetoMunicionScript.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"

namespace inventario_ui {

// The pointer leads into the component itself, so writing through it moves the item.
int* Puesto(eng::GameObject& item) {
    if (auto* objeto = item.get<ObjetoScript>()) return &objeto->puestoActual;
    if (auto* caja = item.get<ObjetoMunicionScript>()) return &caja->puestoActual;
    return nullptr;
}

} // namespace inventario_ui
