/*
 * Switches the map button between two sets of navigation links, one with its neighbours and one
 * with none, so that a push either leaves the button or scrolls the map. OnEnable chooses by input
 * device and links the menu buttons to match; Update then handles zoom and scroll. The device is
 * read only in OnEnable, so a change of device takes effect here at the next enabling.
 */
#include "UI/NavegadorMapaMando.hpp"

#include "Controllers/GameInput.hpp"
#include "UI/MapaInteractivoScript.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/scroll_rect.hpp"

ENG_REGISTER(NavegadorMapaMando)

void NavegadorMapaMando::Reflect(eng::ClassBuilder<NavegadorMapaMando>& c) {
    c.field("input", &NavegadorMapaMando::input)
        .field("mapaScript", &NavegadorMapaMando::mapaScript)
        .field("btn", &NavegadorMapaMando::btn, eng::Private | eng::Optional)
        .field("botonesMenu", &NavegadorMapaMando::botonesMenu)
        .field("mapScroll", &NavegadorMapaMando::mapScroll);
}

// The navigation is copied out, changed and stored back, so the buttons keep their other links. A
// null arriba removes the way up.
void NavegadorMapaMando::EnlazarBotones(eng::ui::Selectable* arriba) {
    for (eng::ui::Button* boton : botonesMenu) {
        eng::ui::Navigation nav = boton->navigation();
        nav.selectOnUp = arriba;
        boton->setNavigation(nav);
    }
}

void NavegadorMapaMando::OnEnable() {
    btn = get<eng::ui::Button>();
    mapaNavMando = btn->navigation();
    mapaNavVacia = mapaNavMando;
    mapaNavVacia.selectOnUp = mapaNavVacia.selectOnDown = nullptr;
    mapaNavVacia.selectOnLeft = mapaNavVacia.selectOnRight = nullptr;
    const bool mando = input->usandoMando;
    EnlazarBotones(mando ? btn : nullptr);
    btn->setNavigation(mando ? mapaNavMando : mapaNavVacia);
    btn->interactable = mando;
}

void NavegadorMapaMando::Update() {
    eng::ui::EventSystem* es = eng::ui::EventSystem::current();
    // Without the focus the map button ignores zoom and pushes, which then belong to another
    // control.
    if (!es || es->currentSelectedGameObject() != &gameObject()) return;
    if (input->wheelAxis != 0) mapaScript->CambiarZoom(input->wheelAxis);
    // At exactly 0.05 the links are still in place and the map does not scroll.
    if (mapaScript->zoom <= ZoomLibre) {
        btn->setNavigation(mapaNavMando);
        return;
    }
    btn->setNavigation(mapaNavVacia);
    // Opposite pushes cancel out: front alone gives +0.1, back alone -0.1, both together 0, and a
    // 0 leaves that axis untouched.
    const float vertical = (input->frontOnce ? PasoScroll : 0) - (input->backOnce ? PasoScroll : 0);
    const float horizontal =
        (input->rightOnce ? PasoScroll : 0) - (input->leftOnce ? PasoScroll : 0);
    if (vertical != 0)
        mapScroll->setVerticalNormalizedPosition(mapScroll->verticalNormalizedPosition() +
                                                 vertical);
    if (horizontal != 0)
        mapScroll->setHorizontalNormalizedPosition(mapScroll->horizontalNormalizedPosition() +
                                                   horizontal);
}
