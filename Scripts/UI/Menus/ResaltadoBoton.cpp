/*
 * Funnels pointer and selection events into one latch, animado: hovering an already selected
 * button does not highlight it twice, and the first exit or deselection ends the highlight.
 */
#include "UI/Menus/ResaltadoBoton.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"

void ResaltadoBoton::Start() {
    Tomar();
}

void ResaltadoBoton::Tomar() {
    if (tomado_) return;
    // Set before the lookup, so a missing component is not searched for again.
    tomado_ = true;
    btn = get<eng::ui::Button>();
    img = get<eng::ui::Image>();
}

bool ResaltadoBoton::puede() const {
    return btn && img && btn->interactable && img->raycastTarget;
}

void ResaltadoBoton::Animar() {
    Tomar();
    if (puede()) MostrarResaltado();
}

void ResaltadoBoton::Desanimar() {
    Tomar();
    if (puede()) QuitarResaltado();
}

void ResaltadoBoton::Entrar() {
    if (animado) return;
    Animar();
    // Latched even when puede() refused, so a button enabled under the pointer stays plain until
    // the next entry.
    animado = true;
}

void ResaltadoBoton::Salir() {
    if (!animado) return;
    Desanimar();
    animado = false;
}

void ResaltadoBoton::OnPointerEnter(eng::ui::PointerEventData&) {
    Entrar();
}
void ResaltadoBoton::OnPointerExit(eng::ui::PointerEventData&) {
    Salir();
}
void ResaltadoBoton::OnSelect(eng::ui::BaseEventData&) {
    Entrar();
}
void ResaltadoBoton::OnDeselect(eng::ui::BaseEventData&) {
    Salir();
}
