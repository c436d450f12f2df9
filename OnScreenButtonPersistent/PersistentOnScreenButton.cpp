/*
 * A press is either forwarded as an ordinary one or used to flip a lasting state, depending on the
 * persistent flag. Encender and Apagar are the two halves of the toggle and share
 * GameInput::PersistentTouches: one adds to it, the other starts a routine that subtracts on the
 * next frame. The handle in bajada_ lets OnDisable see whether that subtraction is still due and
 * do it at once.
 */
#include "OnScreenButtonPersistent/PersistentOnScreenButton.hpp"

#include "Controllers/GameInput.hpp"

#include "engine/ui/image.hpp"

#include <algorithm>

ENG_REGISTER(PersistentOnScreenButton)

void PersistentOnScreenButton::Reflect(eng::ClassBuilder<PersistentOnScreenButton>& c) {
    c.base<eng::OnScreenButton>()
        .field("persistent", &PersistentOnScreenButton::persistent)
        .field("isActive", &PersistentOnScreenButton::isActive)
        .field("optionalGraphic", &PersistentOnScreenButton::optionalGraphic, eng::Optional)
        .field("graphicColor", &PersistentOnScreenButton::graphicColor)
        .method("RemovePersistentTouchesNextFrame",
                &PersistentOnScreenButton::RemovePersistentTouchesNextFrame);
}

void PersistentOnScreenButton::Start() {
    // Keeps the image's starting colour, from which Encender darkens and to which Apagar and
    // OnDisable return.
    if (optionalGraphic) graphicColor = optionalGraphic->color;
}

void PersistentOnScreenButton::OnPointerDown(eng::Vec2 position) {
    if (!persistent) {
        OnScreenButton::OnPointerDown(position);
        return;
    }
    if (isActive)
        Apagar();
    else
        Encender();
}

void PersistentOnScreenButton::OnPointerUp(eng::Vec2 position) {
    // In toggle mode the release is ignored, so the value sent on the press stays after the finger
    // lifts.
    if (!persistent) OnScreenButton::OnPointerUp(position);
}

void PersistentOnScreenButton::Encender() {
    isActive = true;
    SendValueToControl(1.f);
    // Halves the stored colour, not the one showing, so repeated toggles do not darken further: a
    // red of 0.8 gives 0.4 each time.
    if (optionalGraphic)
        optionalGraphic->color = {graphicColor.r / 2, graphicColor.g / 2, graphicColor.b / 2,
                                  graphicColor.a};
    ++GameInput::PersistentTouches;
}

void PersistentOnScreenButton::Apagar() {
    isActive = false;
    SendValueToControl(0.f);
    if (optionalGraphic) optionalGraphic->color = graphicColor;
    bajada_ = StartRoutine(BajarTrasUnFrame());
}

eng::Routine PersistentOnScreenButton::BajarTrasUnFrame() {
    co_await eng::NextFrame();
    RemovePersistentTouchesNextFrame();
}

void PersistentOnScreenButton::RemovePersistentTouchesNextFrame() {
    // The floor keeps the shared count from going negative: from 0 it stays 0.
    GameInput::PersistentTouches = std::max(0, GameInput::PersistentTouches - 1);
}

void PersistentOnScreenButton::OnDisable() {
    // The routine ends with the object, so a pending count is taken back here, and a button
    // that can no longer be touched does not keep the scheme or its control.
    bool pendiente = bajada_.running();
    // Stopped first, or the routine could take the same count back a second time.
    if (pendiente) StopRoutine(bajada_);
    if (isActive) {
        isActive = false;
        if (optionalGraphic) optionalGraphic->color = graphicColor;
        pendiente = true;
    }
    if (pendiente) RemovePersistentTouchesNextFrame();
    OnScreenButton::OnDisable();
}
