/*
 * Turns pointer events into look deltas for GameInput. The press and drag handlers only store
 * positions and the touch flag; Update converts the stored movement once per frame, and Soltar
 * ends the touch.
 */
#include "OnScreenCamRotator.hpp"

#include "Controllers/GameInput.hpp"

#include "engine/ui/image.hpp"

ENG_REGISTER(OnScreenCamRotator)

void OnScreenCamRotator::Reflect(eng::ClassBuilder<OnScreenCamRotator>& c) {
    c.field("input", &OnScreenCamRotator::input)
        .field("Tocando", &OnScreenCamRotator::Tocando)
        .field("lastPosition", &OnScreenCamRotator::lastPosition)
        .field("thisPosition", &OnScreenCamRotator::thisPosition);
}

void OnScreenCamRotator::Start() {
    if (auto* zona = get<eng::ui::Image>()) zona->alphaHitTestMinimumThreshold = UmbralAlfa;
}

void OnScreenCamRotator::Update() {
    if (!Tocando) {
        input->modificandoManualmenteMouseInput = false;
        return;
    }
    input->modificandoManualmenteMouseInput = true;
    // A finger going from x 200 to 250 between two frames gives a horizontal delta of 0.5.
    input->VerticalMouse = (thisPosition.y - lastPosition.y) / PixelesPorUnidad;
    input->HorizontalMouse = (thisPosition.x - lastPosition.x) / PixelesPorUnidad;
    // Marks the movement as used, so a finger held still gives zero on the next frame.
    lastPosition = thisPosition;
}

void OnScreenCamRotator::OnPointerDown(eng::ui::PointerEventData& e) {
    Tocando = true;
    // The last drag of the previous touch may have moved after its last frame.
    lastPosition = thisPosition = e.position;
}

void OnScreenCamRotator::OnBeginDrag(eng::ui::PointerEventData& e) {
    // Movement between the press and the start of the drag is left out of the look.
    lastPosition = e.position;
}

void OnScreenCamRotator::OnDrag(eng::ui::PointerEventData& e) {
    thisPosition = e.position;
}

void OnScreenCamRotator::OnPointerUp(eng::ui::PointerEventData&) {
    Soltar();
}

void OnScreenCamRotator::OnDisable() {
    if (Tocando) {
        Soltar();
        // Update no longer runs once disabled, so the flag has to be cleared here.
        input->modificandoManualmenteMouseInput = false;
    }
}

void OnScreenCamRotator::Soltar() {
    Tocando = false;
    input->VerticalMouse = 0;
    input->HorizontalMouse = 0;
}
