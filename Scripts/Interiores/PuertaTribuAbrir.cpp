/*
 * Opens the tribe's door on a click and records it in the story flag abrioPuertaTribu, the one
 * state that both Interaction and CargarAbrir consult.
 */
#include "Interiores/PuertaTribuAbrir.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/StoryScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"

ENG_REGISTER(PuertaTribuAbrir)

void PuertaTribuAbrir::Reflect(eng::ClassBuilder<PuertaTribuAbrir>& c) {
    c.field("master", &PuertaTribuAbrir::master)
        .field("input", &PuertaTribuAbrir::input)
        .field("story", &PuertaTribuAbrir::story)
        .field("IntentarAbrir", &PuertaTribuAbrir::IntentarAbrir)
        .field("Anim", &PuertaTribuAbrir::Anim)
        .field("Sonido", &PuertaTribuAbrir::Sonido, eng::Optional)
        .method("Interaction", &PuertaTribuAbrir::Interaction)
        .method("CargarAbrir", &PuertaTribuAbrir::CargarAbrir);
}

void PuertaTribuAbrir::Interaction() {
    PlayerRaycast& ray = *master->ray;
    if (story->abrioPuertaTribu) {
        ray.NoInteraccion();
        return;
    }
    ray.CrosshairRojo();
    if (!input->clickOnce) return;
    // The flag must be set before the call, because CargarAbrir returns at once while it is false.
    story->abrioPuertaTribu = true;
    CargarAbrir();
}

void PuertaTribuAbrir::CargarAbrir() {
    // After a load this leaves a door that was not opened shut, with IntentarAbrir untouched.
    if (!story->abrioPuertaTribu) return;
    Anim->play("Abrir");
    if (Sonido) Sonido->play();
    IntentarAbrir->SetActive(false);
}
