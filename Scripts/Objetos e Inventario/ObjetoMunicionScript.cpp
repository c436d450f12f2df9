/*
 * Replaces the item's pick-up so that bullets flow into boxes already carried. Interaction first
 * asks whether the first carried box of the kind can take everything: if so it merges at once,
 * otherwise it needs a free slot and calls GoToTheInv, which may still top up another box before
 * storing the rest with Guardar. Carried boxes are recognised by their kind tag, and the counts
 * live in the MunicionScript beside each item.
 */
#include "Objetos e Inventario/ObjetoMunicionScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/MunicionScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/IKPlayer.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(ObjetoMunicionScript)

void ObjetoMunicionScript::Reflect(eng::ClassBuilder<ObjetoMunicionScript>& c) {
    c.base<ObjetoScript>().field("MaximaMunicion", &ObjetoMunicionScript::MaximaMunicion);
}

void ObjetoMunicionScript::Start() {
    if (!inicializado) Inicializar();
}

void ObjetoMunicionScript::OnEnable() {
    // Does nothing before Start has prepared the box; later it only corrects a carried box found
    // away from its pose.
    if (inicializado && EnInventario &&
        !eng::math::approximately(transform().localPosition(), NewObjPos))
        PoseCargada();
}

void ObjetoMunicionScript::Colisiones(bool activas) {
    if (col) col->setEnabled(activas);
}

const char* ObjetoMunicionScript::SinPuestoActual() const {
    return "NO SE ENCONTRO EN QUE PUESTO QUEDO EL OBJETO ACTUAL DESPUES DE CONSUMIR UN OBJETO";
}

// Returns a reference so that callers can change the count in place; the object must have a
// MunicionScript.
int& ObjetoMunicionScript::Balas() {
    return get<MunicionScript>()->CantidadMunicion;
}

bool ObjetoMunicionScript::TieneMunicionConEspacio() {
    OtraMunicionConEspacio = {};
    eng::GameObject* primera = master->inv->ObjetoTag(NewTag);
    MunicionScript* otra = primera ? primera->get<MunicionScript>() : nullptr;
    // With a maximum of 30 and 20 in the carried box, 10 bullets fit exactly and 11 do not.
    if (!otra || primera == &gameObject() || MaximaMunicion < otra->CantidadMunicion + Balas())
        return false;
    OtraMunicionConEspacio = otra;
    return true;
}

void ObjetoMunicionScript::Interaction() {
    PlayerRaycast& ray = *master->ray;
    InventoryScript& inv = *master->inv;
    if (ik->ManosOcupadas) {
        ik->GenerateText();
        ray.InfoText->text = ik->ManosOcupadasString;
        return;
    }
    // Worked out before the full-inventory test because a merge needs no slot: a full inventory
    // refuses only a box that cannot merge whole.
    const bool conEspacio = TieneMunicionConEspacio();
    if (inv.InvLleno() && !conEspacio) {
        inv.GenerateText();
        ray.InfoText->text = inv.FullString;
        return;
    }
    if (!conEspacio && !PuedeSerRecogido) {
        ray.NoInteraccion();
        return;
    }
    input->GenerateText();
    ray.InfoText->text = input->PickText;
    ray.CrosshairMano();
    // Until the button is pressed only the prompt and the hand crosshair are refreshed.
    if (!input->clickOnce) return;
    if (!conEspacio) {
        master->NuevaInteraccionManos(transform(), false, false);
        GoToTheInv(inv.SlotVacio());
        return;
    }
    if (!OtraMunicionConEspacio) {
        eng::Log::error("ERROR, ESTA MUNICION ESTA INTENTANDO FUSIONARSE CON OTRA QUE NO EXISTE");
        return;
    }
    master->NuevaInteraccionManos(transform(), false, false);
    Fusionar(*OtraMunicionConEspacio);
    ray.NoInteraccion();
}

void ObjetoMunicionScript::Fusionar(MunicionScript& otra) {
    otra.CantidadMunicion += Balas();
    // Zeroed after the addition, so the bullets exist in one box only; the empty box is switched
    // off, not destroyed.
    Balas() = 0;
    gameObject().SetActive(false);
}

// Unlike TieneMunicionConEspacio, this looks past full boxes to later slots and accepts one with
// room for a single bullet.
MunicionScript* ObjetoMunicionScript::CajaConEspacio() const {
    for (eng::GameObject* g : master->inv->Slot) {
        if (!g || g == &gameObject() || !g->compareTag(NewTag)) continue;
        auto* caja = g->get<MunicionScript>();
        if (caja && caja->CantidadMunicion < MaximaMunicion) return caja;
    }
    return nullptr;
}

void ObjetoMunicionScript::GoToTheInv(int Slot) {
    if (MunicionScript* otra = CajaConEspacio()) {
        // With a maximum of 30, a carried 25 and 12 in this box, espacio is 5: the carried box
        // becomes 30 and this one is stored with 7.
        const int espacio = MaximaMunicion - otra->CantidadMunicion;
        if (espacio >= Balas()) {
            Fusionar(*otra);
            return;
        }
        otra->CantidadMunicion = MaximaMunicion;
        Balas() -= espacio;
    }
    Guardar(Slot);
}
