#pragma once
// The inventory page of the in-game screen: four slot buttons, the item-in-hand panel and the
// health panel, refreshed each time the page opens; the buttons below the page get their up
// link pointed back at the slots. Closing the page cuts every drag short (as a release with
// no drop) and gives the pad its navigation back.
#include "engine/core/reflect.hpp"

#include <vector>

namespace eng::ui {
class Button;
}
class UIActualObjeto;
class UIEstado;
class UIInventorySlot;

class UIInventoryScript : public eng::Behaviour {
    ENG_COMPONENT(UIInventoryScript)
public:
    std::vector<UIInventorySlot*> Slots;
    UIActualObjeto* actualSlot = nullptr;
    UIEstado* estado = nullptr;
    /// A slot is being dragged; equip clicks wait.
    bool Arrastrando = false;
    /// At least seven: the targets of the up links of BtnsNav.
    std::vector<eng::ui::Button*> SlotBtns;
    /// Four buttons below the page.
    std::vector<eng::ui::Button*> BtnsNav;

    void OnEnable() override;
    void OnDisable() override;

    /// Refreshes the four slots, then the item-in-hand panel.
    void InicializarSlot();

    static void Reflect(eng::ClassBuilder<UIInventoryScript>& c);

private:
    void ArreglarNavegacion();
};
