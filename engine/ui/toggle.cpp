/*
 * Clicks and submits both reach setIsOn through flip, which asks for the event to fire. The
 * graphic's fade is set again on enabling and on each visual update, so direct writes to isOn show
 * up too.
 */
#include "engine/ui/toggle.hpp"

namespace eng::ui {

ENG_REGISTER(Toggle)

void Toggle::setIsOn(bool on, bool notify) {
    if (isOn == on) return;
    isOn = on;
    if (Graphic* g = graphic.get()) g->setFadeAlpha(isOn ? 1.f : 0.f);
    if (notify) onValueChanged.invoke(isOn);
}

void Toggle::flip() {
    if (isActiveAndEnabled() && interactable) setIsOn(!isOn, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    flip();
}

void Toggle::OnSubmit(BaseEventData&) {
    flip();
}

void Toggle::updateVisual(float realDt) {
    Selectable::updateVisual(realDt);
    if (Graphic* g = graphic.get()) g->setFadeAlpha(isOn ? 1.f : 0.f);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (Graphic* g = graphic.get()) g->setFadeAlpha(isOn ? 1.f : 0.f);
}

} // namespace eng::ui
