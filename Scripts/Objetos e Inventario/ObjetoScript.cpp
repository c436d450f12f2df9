/*
 * Moves an item between the world and the inventory, keeping its tag, physics and EnInventario in
 * step with the inventory's Slot and ActiveSlot. A pick-up runs from Interaction through
 * GoToTheInv to Guardar, which applies the carried pose and fills the slot; Gastar reverses this
 * for every way of using an item up. Both close the gaps with Reordenar before ActualizarSlot
 * refreshes what is shown. Inicializar has to come first, since it finds the collider, body and
 * hands the other methods use.
 */
#include "Objetos e Inventario/ObjetoScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/IKPlayer.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(ObjetoScript)

void ObjetoScript::Reflect(eng::ClassBuilder<ObjetoScript>& c) {
    c.field("lang", &ObjetoScript::lang)
        .field("input", &ObjetoScript::input)
        .field("master", &ObjetoScript::master)
        .field("PuedeSerRecogido", &ObjetoScript::PuedeSerRecogido, eng::Saved)
        .field("EnInventario", &ObjetoScript::EnInventario, eng::Saved)
        .field("puestoActual", &ObjetoScript::puestoActual, eng::Saved)
        .field("NewTag", &ObjetoScript::NewTag)
        .field("NewObjPos", &ObjetoScript::NewObjPos)
        .field("NewObjRot", &ObjetoScript::NewObjRot)
        .field("Kinematizar", &ObjetoScript::Kinematizar)
        .method("Interaction", &ObjetoScript::Interaction)
        .method("KinematizarObjeto", &ObjetoScript::KinematizarObjeto)
        .method("Tirado", &ObjetoScript::Tirado)
        .method("Consumir", &ObjetoScript::Consumir)
        .method("ConsumirNoDesactivar", &ObjetoScript::ConsumirNoDesactivar)
        .method("Destruirse", &ObjetoScript::Destruirse)
        .method("ConsumirObjetoFondo", &ObjetoScript::ConsumirObjetoFondo);
}

void ObjetoScript::Inicializar() {
    col = get<eng::Collider>();
    rigid = get<eng::Rigidbody>();
    ik = master->ik;
    inicializado = true;
    // An item that is already carried when prepared, as after a load, takes its pose here without
    // passing through Guardar.
    if (EnInventario) PoseCargada();
    if (Kinematizar)
        InvokeRepeating("KinematizarObjeto", eng::Random::Range(1.f, 1.5f),
                        eng::Random::Range(1.f, 1.5f));
}

void ObjetoScript::OnEnable() {
    if (!inicializado) Inicializar();
    // A restored game may find a carried item away from its carried pose.
    else if (EnInventario && !eng::math::approximately(transform().localPosition(), NewObjPos))
        PoseCargada();
}

void ObjetoScript::Restaurado() {
    if (!inicializado)
        Inicializar();
    else if (EnInventario)
        PoseCargada();
}

void ObjetoScript::PoseCargada() {
    // Under InvPoint first: a carried item restored from a save must show in the hand.
    eng::Transform& punto = master->inv->InvPoint->transform();
    // Parent before pose: the rotation and position below are local, so they only mean the carried
    // pose under InvPoint.
    if (transform().parent() != &punto) transform().setParent(&punto, false);
    transform().setLocalRotation(eng::math::fromEuler(NewObjRot));
    transform().setLocalPosition(NewObjPos);
    // From here the tag tells the item is carried; KinematizarObjeto and Gastar both decide by it.
    gameObject().setTag(NewTag);
    Colisiones(false);
    if (rigid) {
        // The speed is cleared while the body is still dynamic, so no old motion is left when it
        // is released again.
        if (!rigid->isKinematic) rigid->setVelocity(eng::Vec3(0));
        rigid->isKinematic = true;
    }
}

void ObjetoScript::Colisiones(bool activas) {
    for (eng::Collider* c : gameObject().getAllInChildren<eng::Collider>(true))
        c->setEnabled(activas);
}

// The first obstacle decides the message: occupied hands, then a full inventory, then an item that
// may not be picked up. Only with none of them does a press store the item.
void ObjetoScript::Interaction() {
    PlayerRaycast& ray = *master->ray;
    InventoryScript& inv = *master->inv;
    if (ik->ManosOcupadas) {
        ik->GenerateText();
        ray.InfoText->text = ik->ManosOcupadasString;
    } else if (inv.InvLleno()) {
        inv.GenerateText();
        ray.InfoText->text = inv.FullString;
    } else if (!PuedeSerRecogido) {
        ray.NoInteraccion();
    } else {
        input->GenerateText();
        ray.InfoText->text = input->PickText;
        ray.CrosshairMano();
        if (!input->clickOnce) return;
        master->NuevaInteraccionManos(transform(), false, false);
        GoToTheInv(inv.SlotVacio());
    }
}

void ObjetoScript::GoToTheInv(int Slot) {
    // A stored item needs no stillness check; Tirado starts it again.
    CancelInvoke("KinematizarObjeto");
    Guardar(Slot);
}

void ObjetoScript::Guardar(int Slot) {
    transform().setParent(&master->inv->InvPoint->transform(), false);
    transform().setLocalPosition(eng::Vec3(0));
    transform().setLocalRotation(eng::math::Identity);
    PoseCargada();
    InventoryScript& inv = *master->inv;
    // `Slot` must be a free index. SlotVacio also returns 0 when nothing is free, so InvLleno has
    // to be tested first or the item in the first slot would be overwritten.
    inv.Slot[size_t(Slot)] = &gameObject();
    puestoActual = Slot;
    EnInventario = true;
    inv.Reordenar();
    inv.ActualizarSlot();
    master->ray->NoInteraccion();
    gameObject().SetActive(false);
}

void ObjetoScript::KinematizarObjeto() {
    if (compareTag(NewTag) || !rigid || rigid->isKinematic) return;
    // A body still moving is left alone until a later repeat of the check.
    if (!eng::math::approximately(rigid->velocity(), eng::Vec3(0))) return;
    rigid->isKinematic = true;
    rigid->setVelocity(eng::Vec3(0));
}

void ObjetoScript::Tirado() {
    EnInventario = false;
    // A body just let go has hardly any speed and could be frozen in mid-air, so the first check
    // waits at least 2 s.
    if (Kinematizar)
        InvokeRepeating("KinematizarObjeto", eng::Random::Range(2.f, 3.f),
                        eng::Random::Range(1.f, 1.5f));
}

// Takes the item out of its slot, turns it back into a loose world object and then ends it as
// `fin` asks. The world state is set even for an item about to be switched off.
void ObjetoScript::Gastar(Fin fin) {
    if (!inicializado) Inicializar();
    // The tag is set to this value further down, so using up the same item twice does nothing the
    // second time.
    if (compareTag("Interactable")) return; // lying in the world
    InventoryScript& inv = *master->inv;
    // Remembered as an object, because closing the gaps can change the slot number of the held
    // item.
    eng::GameObject* sostenido = fin == Fin::Fondo ? inv.currentObj : nullptr;
    EnInventario = false;
    transform().setParent(nullptr);
    // The slot is cleared only if it really holds this item, so an outdated puestoActual cannot
    // remove another one.
    if (puestoActual >= 0 && puestoActual < int(inv.Slot.size()) &&
        inv.Slot[size_t(puestoActual)] == &gameObject())
        inv.Slot[size_t(puestoActual)] = nullptr;
    // An item used up from behind leaves the hands and their pose as they are.
    if (fin != Fin::Fondo) {
        inv.ActiveSlot = 0;
        inv.SetPose();
    }
    Colisiones(true);
    if (col) col->isTrigger = false;
    if (rigid) rigid->isKinematic = false;
    gameObject().setTag("Interactable");
    inv.Reordenar();
    // Has to follow Reordenar and precede ActualizarSlot, which shows the item ActiveSlot points
    // to.
    if (fin == Fin::Fondo) Reseleccionar(sostenido);
    switch (fin) {
    case Fin::Desactivar:
        inv.ActualizarSlot();
        gameObject().SetActive(false);
        break;
    case Fin::Quedarse:
        inv.ActualizarSlot();
        break;
    case Fin::Destruir:
        inv.ActualizarSlot();
        eng::Destroy(gameObject());
        break;
    case Fin::Fondo:
        gameObject().SetActive(false);
        inv.ActualizarSlot();
        break;
    }
}

const char* ObjetoScript::SinPuestoActual() const {
    return "NO SE ENCONTRO EN QUE PUESTO QUEDO EL OBJETO ACTUAL DESPUES DE CONSUMIR UN OBJETO, O "
           "EL "
           "OBJETO ACTUAL ERA NULL";
}

// Finds the held item's slot after the gaps are closed. If it was in the third slot and the first
// was used up, it is now at index 1, so ActiveSlot goes from 3 to 2.
void ObjetoScript::Reseleccionar(eng::GameObject* sostenido) {
    InventoryScript& inv = *master->inv;
    int encontrado = -1;
    for (size_t i = 0; sostenido && i < inv.Slot.size(); ++i)
        if (inv.Slot[i] == sostenido) encontrado = int(i);
    // Empty hands end here as well: the loop does not run for null, the line is logged and
    // ActiveSlot stays unchanged.
    if (encontrado < 0) {
        eng::Log::error(SinPuestoActual());
        return;
    }
    inv.ActiveSlot = encontrado + 1;
    if (auto* item = sostenido->get<ObjetoScript>()) item->puestoActual = encontrado;
}
