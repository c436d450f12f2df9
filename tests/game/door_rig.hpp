#pragma once
// The main scene for the door components' tests: the player hub, a confirm press on the
// frame the ray reaches a component, and holding a carried item.
#include "main_scene_rig.hpp"

#include "Controllers/GameInput.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Player/MasterPlayer.hpp"

namespace test {

class DoorRig : public MainSceneRig {
protected:
    MasterPlayer& master() { return *find<MasterPlayer>("player"); }
    GameInput& input() { return *find<GameInput>("gameServices"); }
    template <typename T> void Pulsar(T& componente) {
        input().clickOnce = true;
        componente.Interaction();
        input().clickOnce = false;
    }
    template <typename T> void Mirar(T& componente) {
        input().clickOnce = false;
        componente.Interaction();
    }
    /// Puts an item in the inventory and in hand.
    void Sostener(const std::string& id) {
        ObjetoScript& item = *find<ObjetoScript>(id);
        InventoryScript& inv = *master().inv;
        item.GoToTheInv(inv.SlotVacio());
        inv.ActiveSlot = item.puestoActual + 1;
        inv.ActualizarSlot();
    }
};

} // namespace test
