/*
 * Finds what the player is aiming at and either sends it a message or resets the display. Update
 * works out the reach from the camera pitch, then Lanzar casts the ray and chooses between the
 * short-reach tag, the long-reach tag and nothing. Receivers answer through the public crosshair
 * calls, whose sprites all go through PonerMira. The image's enabled flag and its alpha are two
 * separate ways of hiding it.
 */
#include "Objetos e Inventario/PlayerRaycast.hpp"

#include "engine/core/layers.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

ENG_REGISTER(PlayerRaycast)

void PlayerRaycast::Reflect(eng::ClassBuilder<PlayerRaycast>& c) {
    c.field("MainCam", &PlayerRaycast::MainCam)
        .field("InfoText", &PlayerRaycast::InfoText)
        .field("Crosshair", &PlayerRaycast::Crosshair)
        .field("radialBar", &PlayerRaycast::radialBar)
        .field("Crosshairs", &PlayerRaycast::Crosshairs)
        .field("PuedeInteractuar", &PlayerRaycast::PuedeInteractuar)
        .field("larguraBase", &PlayerRaycast::larguraBase)
        .field("larguraMinima", &PlayerRaycast::larguraMinima)
        .field("rayLargura", &PlayerRaycast::rayLargura, eng::Private)
        .field("InteractLayer", &PlayerRaycast::InteractLayer, eng::Private)
        .method("NoInteraccion", &PlayerRaycast::NoInteraccion)
        .method("CrosshairNormal", &PlayerRaycast::CrosshairNormal)
        .method("CrosshairRojo", &PlayerRaycast::CrosshairRojo)
        .method("CrosshairMano", &PlayerRaycast::CrosshairMano)
        .method("CrosshairAim", &PlayerRaycast::CrosshairAim)
        .method("CrosshairHealth", &PlayerRaycast::CrosshairHealth)
        .method("CrosshairPuerta", &PlayerRaycast::CrosshairPuerta)
        .method("CrosshairOjo", &PlayerRaycast::CrosshairOjo)
        .method("CrosshairInvisible", &PlayerRaycast::CrosshairInvisible)
        .method("DeshabilitarCrosshair", &PlayerRaycast::DeshabilitarCrosshair)
        .method("HabilitarCrosshair", &PlayerRaycast::HabilitarCrosshair);
}

void PlayerRaycast::Start() {
    InteractLayer = eng::Layers::GetMask({"Interactable"});
}

float PlayerRaycast::AlcanceParaPitch(float pitch) const {
    // More than 40 degrees down or more than 25 up: one metre more. The pitch comes back from
    // the camera's rotation, so exactly 40 may read as 40.0000038: the limits keep a margin.
    constexpr float margen = 1e-3f;
    // The pitch reads 0 to 360, so 25 degrees up is 335. With larguraMinima at 2, a pitch of 41 or
    // 330 gives 3, while 10 or 350 gives 2.
    return (pitch > 40 + margen && pitch < 335 - margen) ? larguraMinima + 1 : larguraMinima;
}

void PlayerRaycast::Update() {
    // Done before the early return, so rayLargura follows the camera even while interaction is off
    // or time is stopped.
    rayLargura = AlcanceParaPitch(MainCam->transform().localEulerAngles().x);
    if (!PuedeInteractuar || eng::Time::timeScale() == 0) return;
    Lanzar();
}

void PlayerRaycast::Lanzar() {
    const eng::Transform& cam = MainCam->transform();
    // larguraBase limits the ray itself: with 3 here, an object at 3.5 is missed even if
    // rayLargura is 4.
    auto hit = eng::Physics::Raycast(cam.position(), cam.forward(), larguraBase, InteractLayer);
    if (!hit) {
        NoInteraccion();
        return;
    }
    // Tag and distance belong to the object struck, but the message goes to the hit's bodyObject,
    // which may be another one.
    const eng::GameObject& tocado = *hit->gameObject;
    eng::GameObject& receptor = *hit->bodyObject;
    // An "Interactable" beyond rayLargura falls through to the reset. "LongInteractable" has no
    // such test and answers at any distance the ray covers.
    if (tocado.compareTag("Interactable") && hit->distance < rayLargura)
        receptor.SendMessage("Interaction");
    else if (tocado.compareTag("LongInteractable"))
        receptor.SendMessage("Interaction", eng::GameObject::Receiver::Require);
    else
        NoInteraccion();
}

void PlayerRaycast::NoInteraccion() {
    InfoText->text = "";
    radialBar->fillAmount = 0;
    CrosshairNormal();
}

void PlayerRaycast::PonerMira(int indice) {
    // An index past the end of the list keeps the current sprite.
    if (indice < int(Crosshairs.size())) Crosshair->sprite = Crosshairs[size_t(indice)];
}

void PlayerRaycast::CrosshairNormal() {
    PonerMira(Normal);
    // Undoes CrosshairInvisible, so hiding lasts only until the ray next finds nothing;
    // PuedeInteractuar must be false to keep it hidden.
    Crosshair->setEnabled(true);
}

void PlayerRaycast::CrosshairInvisible() {
    Crosshair->setEnabled(false);
}

void PlayerRaycast::AlphaDisplay(float alpha) {
    Crosshair->color.a = alpha;
    InfoText->color.a = alpha;
    radialBar->color.a = alpha;
}
