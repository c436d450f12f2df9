/*
 * Answers an address to a door with one reply, tried in the order full hands, unlocked, key held,
 * locked. Prompts and crosshairs are given without a click; moving, unlocking and rattling need
 * one. puedeSerAbierto is the lock and Abierto the position, and an unlocked door is never locked
 * again here. OnEnable must have run before Interaction, as it fetches the ik that is read first.
 */
#include "Objetos e Inventario/AbrirScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Objetos e Inventario/InventoryScript.hpp"
#include "Objetos e Inventario/ObjetoScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/IKPlayer.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(AbrirScript)

void AbrirScript::Reflect(eng::ClassBuilder<AbrirScript>& c) {
    c.field("puedeSerAbierto", &AbrirScript::puedeSerAbierto)
        .field("Abierto", &AbrirScript::Abierto)
        .field("input", &AbrirScript::input)
        .field("master", &AbrirScript::master)
        .field("intentarAbrirSound", &AbrirScript::intentarAbrirSound, eng::Optional)
        .field("desbloqueadoSound", &AbrirScript::desbloqueadoSound, eng::Optional)
        .field("ObjetoParaAbrir", &AbrirScript::ObjetoParaAbrir, eng::Optional)
        .field("ManoPos", &AbrirScript::ManoPos, eng::Optional)
        .method("Interaction", &AbrirScript::Interaction)
        .method("intentarAbrir", &AbrirScript::intentarAbrir)
        .method("Abrir", &AbrirScript::Abrir);
}

void AbrirScript::OnEnable() {
    // The lookups happen once; later activations only restore the open pose.
    if (!inicializado) {
        ik = master->ik;
        anim = get<eng::Animator>();
        sonido = get<eng::AudioSource>();
        inicializado = true;
    }
    // An open door stays open when its object comes back.
    if (Abierto && anim) anim->play("Open");
}

void AbrirScript::Interaction() {
    PlayerRaycast& ray = *master->ray;
    if (ik->ManosOcupadas) {
        ik->GenerateText();
        ray.InfoText->text = ik->ManosOcupadasString;
        return;
    }
    if (puedeSerAbierto) {
        input->GenerateText();
        ray.InfoText->text = input->InteractOpen;
        ray.CrosshairPuerta();
        if (!input->clickOnce) return;
        // Without a ManoPos the hand reaches for the object itself.
        master->NuevaInteraccionManos(ManoPos ? ManoPos->transform() : transform(), true, false);
        Abrir();
        ray.NoInteraccion();
        return;
    }
    if (ObjetoParaAbrir && master->inv->ObjetoEspecifico(ObjetoParaAbrir, true)) {
        ray.CrosshairRojo();
        if (!input->clickOnce) return;
        if (desbloqueadoSound) desbloqueadoSound->play();
        puedeSerAbierto = true;
        // A key item without an ObjetoScript still unlocks, but is not used up.
        if (auto* llave = ObjetoParaAbrir->get<ObjetoScript>()) llave->Consumir();
        return;
    }
    intentarAbrir();
}

void AbrirScript::intentarAbrir() {
    PlayerRaycast& ray = *master->ray;
    if (!intentarAbrirSound) {
        ray.NoInteraccion();
        return;
    }
    ray.CrosshairRojo();
    // A click during the rattle is ignored rather than starting it over.
    if (input->clickOnce && !intentarAbrirSound->isPlaying()) intentarAbrirSound->play();
}

void AbrirScript::Abrir() {
    // The clip is chosen from the old state, so this line must stay ahead of the flip.
    if (anim) anim->play(Abierto ? "Close" : "Open");
    Abierto = !Abierto;
    if (sonido) sonido->play();
}
