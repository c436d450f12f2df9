/*
 * Drives the hammer from one input path per frame, touch first and then a pressed button, and only
 * while it is the event system's selection. The paths move the parent transform, switch Navegacion
 * off and end in Martillar. Strikes start and finish through delayed calls, so intentandoMartillar
 * and martillando carry the state from one frame to the next.
 */
#include "Puzzles/MartilloUIScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Puzzles/Minijuego.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/input/input.hpp"

#include <glm/gtx/norm.hpp>

ENG_REGISTER(MartilloUIScript)

void MartilloUIScript::Reflect(eng::ClassBuilder<MartilloUIScript>& c) {
    // The strings passed to Invoke, IntentarMartillarTactil and TerminarMartillazo, are registered
    // here as methods; a rename has to change both places.
    c.field("input", static_cast<GameInput * MartilloUIScript::*>(&MartilloUIScript::input))
        .field("velocidadMando",
               static_cast<float MartilloUIScript::*>(&MartilloUIScript::velocidadMando))
        .field("MartillazoSound", &MartilloUIScript::MartillazoSound, eng::Optional)
        .field("MartillazoBox", &MartilloUIScript::MartillazoBox)
        .method("MoverTactil", &MartilloUIScript::MoverTactil)
        .method("MoverCursor", &MartilloUIScript::MoverCursor)
        .method("MoverMando", &MartilloUIScript::MoverMando)
        .method("IntentarMartillarTactil", &MartilloUIScript::IntentarMartillarTactil)
        .method("TerminarMartillazo", &MartilloUIScript::TerminarMartillazo);
}

namespace {
// Compared with a squared distance: 1e-10 stands for a move of 0.00001, so practically any change
// of position counts.
constexpr float MinMovido = 1e-10f;
}

void MartilloUIScript::Start() {
    TomarBoton();
    parentAnim = getInParents<eng::Animator>();
}

// Falls back to the hammer's own transform when it has no parent, so callers get a valid reference
// either way.
eng::Transform& MartilloUIScript::Holder() {
    eng::Transform* padre = transform().parent();
    return padre ? *padre : transform();
}

void MartilloUIScript::Update() {
    if (!minijuego::Seleccionado(gameObject())) return;
    if (input->usandoTactil) {
        if (input->Touches > 0) Tactil();
        // Returns even with no finger down, so the button path and the navigation reset below are
        // not reached under touch.
        return;
    }
    if (input->click) {
        ConBoton();
        return;
    }
    // Navigation comes back on the first idle frame after TerminarMartillazo has cleared the flag,
    // not in the middle of a strike.
    if (!martillando) Navegacion(true);
}

void MartilloUIScript::Tactil() {
    eng::Vec2 ahora = eng::Input::touch(0).position;
    if (glm::distance2(ahora, oldTouchPos) >= MinMovido) {
        Navegacion(false);
        MoverTactil();
    }
    // One strike can be pending at a time: a second tap within the 0.25 s is ignored.
    if (input->touchedThisFrame && !intentandoMartillar) {
        intentandoMartillar = true;
        Invoke("IntentarMartillarTactil", 0.25f);
    }
    oldTouchPos = ahora;
}

void MartilloUIScript::ConBoton() {
    if (input->usandoMando) {
        // Moves first, so a strike in the same frame starts from the new position.
        MoverMando();
        Navegacion(false);
        oldThisPos = transform().localPosition();
        if (input->clickOnce && !martillando) Martillar();
        return;
    }
    eng::Vec2 raton = eng::Input::mousePosition();
    eng::Vec3 ahora(raton.x, raton.y, 0);
    if (glm::distance2(ahora, oldMousePos) >= MinMovido) {
        Navegacion(false);
        MoverCursor();
    } else if (input->clickOnce && !martillando) {
        Navegacion(false);
        Martillar();
    }
    // Refreshed only on this path, while the button is down, so mouse travel between two presses
    // still counts as movement at the next press.
    oldMousePos = ahora;
}

void MartilloUIScript::MoverTactil() {
    SeguirPuntero(Holder(), eng::Input::touch(0).position);
}

void MartilloUIScript::MoverCursor() {
    SeguirPuntero(Holder(), eng::Input::mousePosition());
}

void MartilloUIScript::MoverMando() {
    MoverConMando(Holder());
}

void MartilloUIScript::Martillar() {
    Navegacion(false);
    if (parentAnim) parentAnim->play("Martillazo");
    if (MartillazoSound) MartillazoSound->play();
    if (MartillazoBox) MartillazoBox->SetActive(true);
    martillando = true;
    Invoke("TerminarMartillazo", 0.35f);
}

void MartilloUIScript::IntentarMartillarTactil() {
    // A finger going down in the very frame the delay ends skips the strike; the flag is cleared
    // either way, so a later tap can schedule again.
    if (!input->touchedThisFrame) Martillar();
    intentandoMartillar = false;
}

void MartilloUIScript::TerminarMartillazo() {
    if (MartillazoBox) MartillazoBox->SetActive(false);
    martillando = false;
}
