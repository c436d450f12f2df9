/*
 * Runs the failed attempt to lift the tribe's door as a coroutine. Interaction starts Intento,
 * which calls Empezar to take control from the player, moves the hands onto the grips and off
 * again through Pesos, shows a remark and calls Devolver to give control back. puedeIntentar is
 * the lock between them: Empezar clears it, and Intento sets it again only at its very end. The
 * hands' former targets are held in the two viejo members meanwhile.
 */
#include "Interiores/IntentarAbrirTribuScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/TextData.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/DariveAnim.hpp"
#include "Player/IKPlayer.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/DialogScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/ik_rig.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"

#include <algorithm>

ENG_REGISTER(IntentarAbrirTribuScript)

void IntentarAbrirTribuScript::Reflect(eng::ClassBuilder<IntentarAbrirTribuScript>& c) {
    c.field("puedeIntentar", &IntentarAbrirTribuScript::puedeIntentar)
        .field("master", &IntentarAbrirTribuScript::master)
        .field("input", &IntentarAbrirTribuScript::input)
        .field("lang", &IntentarAbrirTribuScript::lang)
        .field("dialog", &IntentarAbrirTribuScript::dialog)
        .field("CutsceneCam", &IntentarAbrirTribuScript::CutsceneCam)
        .field("PlayerPos", &IntentarAbrirTribuScript::PlayerPos)
        .field("LeftHand", &IntentarAbrirTribuScript::LeftHand)
        .field("RightHand", &IntentarAbrirTribuScript::RightHand)
        .field("dlg1", &IntentarAbrirTribuScript::dlg1, eng::Private)
        .field("dlg2", &IntentarAbrirTribuScript::dlg2, eng::Private)
        .field("dlg3", &IntentarAbrirTribuScript::dlg3, eng::Private)
        .method("Interaction", &IntentarAbrirTribuScript::Interaction)
        .method("GenerateText", &IntentarAbrirTribuScript::GenerateText);
}

void IntentarAbrirTribuScript::Interaction() {
    PlayerRaycast& ray = *master->ray;
    // False from Empezar until the last line of Intento, which keeps a second scene from starting
    // over the first.
    if (!puedeIntentar) {
        ray.NoInteraccion();
        return;
    }
    ray.CrosshairRojo();
    if (!input->clickOnce) return;
    StartRoutine(Intento());
}

void IntentarAbrirTribuScript::GenerateText() {
    eng::Result<TextData> textos =
        TextData::ForComponent("IntentarAbrirTribuScript", {"dlg1", "dlg2", "dlg3"});
    if (!textos) {
        eng::Log::error(textos.status().message());
        return;
    }
    // Without a LangController the index is -1; if no column comes back, the three remarks keep
    // their earlier text.
    auto columna = textos.value().column(lang ? lang->LangIndex : -1);
    if (!columna) return;
    dlg1 = (*columna)[0];
    dlg2 = (*columna)[1];
    dlg3 = (*columna)[2];
}

// Starting from hand weights of 0, the waits add up to 1 + 0.5 + 6 + 0.5 + 2.5 = 10.5 s before
// Devolver, and a new attempt is possible after 11.5 s.
eng::Routine IntentarAbrirTribuScript::Intento() {
    Empezar();
    co_await eng::NextFrame();
    DariveAnim& cuerpo = *master->barAnim;
    cuerpo.anim->setBool("IntentarLevantar", true);
    co_await eng::Seconds(1.f);
    cuerpo.anim->setBool("IntentarLevantar", false);
    eng::IkRig& rig = *master->ik->ik;
    // The old targets must be stored before setTarget replaces them, or Devolver would have
    // nothing to put back.
    viejoDerecha_ = rig.rightHand.target.get();
    viejoIzquierda_ = rig.leftHand.target.get();
    rig.rightHand.setTarget(&RightHand->transform());
    rig.leftHand.setTarget(&LeftHand->transform());
    // At 2 per second, going from 0 to 1 takes half a second.
    co_await Pesos(1.f);
    co_await eng::Seconds(6.f);
    co_await Pesos(0.f);
    // Loaded just before use, so the remark follows the language chosen at that moment.
    GenerateText();
    const std::string* lineas[] = {&dlg1, &dlg2, &dlg3};
    // The draw is 0, 1 or 2, matching the three pointers.
    dialog->nuevoDialogo(*lineas[eng::Random::Range(0, 3)], 1, 1, 1, 1, true);
    co_await eng::Seconds(2.5f);
    Devolver();
    co_await eng::Seconds(1.f);
    puedeIntentar = true;
}

// Whatever is switched off here needs its counterpart in Devolver; change the two together.
void IntentarAbrirTribuScript::Empezar() {
    puedeIntentar = false;
    // Hands first: putting a held item away switches the ray back on.
    master->inv->ResetInv();
    master->DeshabilitarCamara(false);
    master->DesactivarCamMov();
    master->DesactivarInteraccion(true);
    master->barAnim->ResetAnim();
    master->barAnim->anim->play("Idle");
    master->Teletransportar(PlayerPos->transform());
    Camara(true);
    if (auto* anim = CutsceneCam->get<eng::Animator>()) anim->play("CutIntentarTribu");
    master->ik->IKActivo = false;
}

eng::Routine IntentarAbrirTribuScript::Pesos(float meta) {
    eng::IkRig& rig = *master->ik->ik;
    eng::IkEffector* manos[] = {&rig.rightHand, &rig.leftHand};
    for (;;) {
        float paso = VelocidadManos * eng::Time::deltaTime();
        bool llego = true;
        for (eng::IkEffector* mano : manos) {
            float w = mano->positionWeight;
            // The clamp makes w land exactly on meta, which the equality test below needs: from
            // 0.99 with a step of 0.03, min gives 1 and not 1.02. A weight already at meta stays
            // there.
            w = w < meta ? std::min(meta, w + paso) : std::max(meta, w - paso);
            mano->positionWeight = mano->rotationWeight = w;
            llego = llego && w == meta;
        }
        // Both hands must have arrived; if they are there at the start, the routine ends without
        // waiting a frame.
        if (llego) co_return;
        co_await eng::NextFrame();
    }
}

void IntentarAbrirTribuScript::Devolver() {
    eng::IkRig& rig = *master->ik->ik;
    rig.rightHand.target = viejoDerecha_;
    rig.leftHand.target = viejoIzquierda_;
    master->ik->IKActivo = true;
    // Done before the death test, so the cutscene camera goes off in either case.
    Camara(false);
    // After a death the death screen keeps the cursor and the camera.
    if (master->Muerto) return;
    master->HabilitarCamara(true);
    master->ActivarCamMov();
    master->ActivarInteraccion();
}

void IntentarAbrirTribuScript::Camara(bool encendida) {
    CutsceneCam->SetActive(encendida);
    // The listener is set opposite to the camera, so the scene is not heard from the cutscene
    // camera while it is shown.
    if (auto* oido = CutsceneCam->get<eng::AudioListener>()) oido->setEnabled(!encendida);
}
