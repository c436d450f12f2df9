/*
 * Gives minigame cursors their shared handling: button navigation that can be switched, and
 * movement by pointer or pad.
 */
#include "Puzzles/CursorMinijuego.hpp"

#include "Controllers/GameInput.hpp"
#include "Puzzles/Minijuego.hpp"

#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"

// Call this before Navegacion and while the button still has the scene's navigation; after noNav
// has been applied, it would record that as the normal one.
void CursorMinijuego::TomarBoton() {
    btn = get<eng::ui::Button>();
    if (!btn) return;
    normalNav = btn->navigation();
    noNav = minijuego::SinVecinos(normalNav);
}

void CursorMinijuego::Navegacion(bool libre) {
    if (btn) btn->setNavigation(libre ? normalNav : noNav);
}

void CursorMinijuego::SeguirPuntero(eng::Transform& t, const eng::Vec2& pantalla) {
    if (auto p = minijuego::EnCajaDeJuego(pantalla)) t.setPosition(eng::Vec3(p->x, p->y, 0));
}

void CursorMinijuego::MoverConMando(eng::Transform& t) const {
    t.setLocalPosition(
        minijuego::PasoMando(*input, t.localPosition(), velocidadMando, eng::Time::deltaTime()));
}
