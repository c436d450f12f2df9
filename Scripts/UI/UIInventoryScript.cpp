/*
 * Opening the page refreshes the slots, the item-in-hand panel and the health panel, then relinks
 * the lower buttons. The slots call back into InicializarSlot after a click or a resolved drop, so
 * what they show follows the inventory. They share Arrastrando: a slot raises it when its button
 * is lifted, and clicks are ignored until it is lowered.
 */
#include "UI/UIInventoryScript.hpp"

#include "UI/UIActualObjeto.hpp"
#include "UI/UIEstado.hpp"
#include "UI/UIInventorySlot.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"

ENG_REGISTER(UIInventoryScript)

void UIInventoryScript::Reflect(eng::ClassBuilder<UIInventoryScript>& c) {
    c.field("Slots", &UIInventoryScript::Slots)
        .field("actualSlot", &UIInventoryScript::actualSlot)
        .field("estado", &UIInventoryScript::estado)
        .field("Arrastrando", &UIInventoryScript::Arrastrando)
        .field("SlotBtns", &UIInventoryScript::SlotBtns)
        .field("BtnsNav", &UIInventoryScript::BtnsNav)
        .method("InicializarSlot", &UIInventoryScript::InicializarSlot);
}

void UIInventoryScript::OnEnable() {
    InicializarSlot();
    estado->InicializarEstado();
    ArreglarNavegacion();
}

void UIInventoryScript::OnDisable() {
    for (UIInventorySlot* slot : Slots)
        slot->CortarArrastre();
    // CortarArrastre stops the routine that would have lowered the flag a frame later, so it is
    // lowered here.
    Arrastrando = false;
    if (eng::ui::EventSystem* es = eng::ui::EventSystem::current()) es->sendNavigationEvents = true;
}

void UIInventoryScript::InicializarSlot() {
    for (UIInventorySlot* slot : Slots)
        slot->Inicializar();
    actualSlot->InicializarActualObjeto();
}

void UIInventoryScript::ArreglarNavegacion() {
    if (SlotBtns.size() < 7 || BtnsNav.size() < 4) {
        eng::Log::error("UIInventoryScript on '" + name() +
                        "': needs seven SlotBtns and four BtnsNav");
        return;
    }
    for (size_t i = 0; i < 4; ++i) {
        eng::ui::Navigation nav = BtnsNav[i]->navigation();
        // The third button (i = 2) leads up to SlotBtns[4], the other three to SlotBtns[6], hence
        // the minimum of seven.
        nav.selectOnUp = SlotBtns[i == 2 ? 4 : 6];
        BtnsNav[i]->setNavigation(nav);
    }
}
