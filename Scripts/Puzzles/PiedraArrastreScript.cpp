/*
 * Moves the selected stone while a press or a touch lasts, taking the position from the finger,
 * then the pad, then the mouse. Start prepares the button and caches the components; Update does
 * all the moving.
 */
#include "Puzzles/PiedraArrastreScript.hpp"

#include "Controllers/GameInput.hpp"
#include "Puzzles/Minijuego.hpp"

#include "engine/input/input.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/ui/rect_transform.hpp"

ENG_REGISTER(PiedraArrastreScript)

void PiedraArrastreScript::Reflect(eng::ClassBuilder<PiedraArrastreScript>& c) {
    c.field("input", static_cast<GameInput * PiedraArrastreScript::*>(&PiedraArrastreScript::input))
        .field("velocidadMando",
               static_cast<float PiedraArrastreScript::*>(&PiedraArrastreScript::velocidadMando));
}

void PiedraArrastreScript::Start() {
    TomarBoton();
    rigid = get<eng::Rigidbody2D>();
    thisRect = get<eng::ui::RectTransform>();
}

void PiedraArrastreScript::Update() {
    if (!minijuego::Seleccionado(gameObject())) return;
    // Idle needs both no press and no finger; either one alone keeps navigation off.
    if (!input->click && input->Touches <= 0) {
        Navegacion(true);
        return;
    }
    Navegacion(false);
    // The finger count is tested again because a press alone also gets here, and touch(0) needs a
    // finger down.
    if (input->usandoTactil && input->Touches > 0)
        SeguirPuntero(transform(), eng::Input::touch(0).position);
    else if (input->usandoMando)
        MoverConMando(transform());
    else
        SeguirPuntero(transform(), eng::Input::mousePosition());
}
