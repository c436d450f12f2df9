/*
 * Turns pointer clicks and submits into one onClick event, both passing through press() and its
 * checks.
 */
#include "engine/ui/button.hpp"

namespace eng::ui {

ENG_REGISTER(Button)

void Button::press() {
    if (!isActiveAndEnabled() || !interactable) return;
    onClick.invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    press();
}

void Button::OnSubmit(BaseEventData&) {
    press();
}

} // namespace eng::ui
