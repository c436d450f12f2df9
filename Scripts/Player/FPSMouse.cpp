/*
 * Turns the look deltas of GameInput into body yaw and camera pitch. It runs in LateUpdate while
 * CamActive is set, and Start locks the cursor.
 */
#include "Player/FPSMouse.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/GameInput.hpp"
#include "Otros/PosAndRotCopier.hpp"

#include "engine/core/time.hpp"

ENG_REGISTER(FPSMouse)

void FPSMouse::Reflect(eng::ClassBuilder<FPSMouse>& c) {
    c.field("playerBody", &FPSMouse::playerBody)
        .field("input", &FPSMouse::input)
        .field("camPosRotCopier", &FPSMouse::camPosRotCopier)
        .field("mouseX", &FPSMouse::mouseX)
        .field("mouseY", &FPSMouse::mouseY)
        .field("Sensibilidad", &FPSMouse::Sensibilidad)
        .field("rotacionVertical", &FPSMouse::rotacionVertical)
        .field("CamActive", &FPSMouse::CamActive)
        .method("NuevaSensibilidad", &FPSMouse::NuevaSensibilidad);
}

void FPSMouse::Start() {
    Cursor::Bloquear();
}

void FPSMouse::LateUpdate() {
    if (!CamActive) return;
    // Multiplying by the time scale freezes the view when time is stopped.
    float escala = eng::Time::timeScale();
    mouseX = input->HorizontalMouse * Sensibilidad * escala;
    mouseY = input->VerticalMouse * Sensibilidad * escala;
    // Downward movement is a negative mouseY and raises the pitch: at 10, a mouseY of -2 gives 12.
    // Each direction is accepted only short of its own limit, so at 65 the view can still go up.
    if ((mouseY < 0 && rotacionVertical < PitchAbajo) ||
        (mouseY > 0 && rotacionVertical > PitchArriba))
        rotacionVertical -= mouseY;
    playerBody->transform().rotate(eng::math::Up, mouseX, eng::Transform::Space::Self);
    transform().setLocalEulerAngles({rotacionVertical, 0, 0});
    rotacionVertical = eng::math::clamp(rotacionVertical, PitchArriba, PitchAbajo);
}
