#pragma once
// The look, on the player camera: the yaw turns the body, the pitch tilts the camera.
#include "engine/core/reflect.hpp"

class GameInput;
class PosAndRotCopier;

class FPSMouse : public eng::Behaviour {
    ENG_COMPONENT(FPSMouse)
public:
    static constexpr float PitchAbajo = 65.f;   // looking down
    static constexpr float PitchArriba = -75.f; // looking up

    eng::GameObject* playerBody = nullptr;
    GameInput* input = nullptr;
    PosAndRotCopier* camPosRotCopier = nullptr;
    float mouseX = 0, mouseY = 0;
    float Sensibilidad = 1;
    /// Camera pitch in degrees, positive down, kept within -75 to 65.
    float rotacionVertical = 0;
    bool CamActive = true;

    void Start() override;
    // Late, so the look uses this frame's deltas whichever ran first.
    void LateUpdate() override;
    void NuevaSensibilidad(float nuevoValor) { Sensibilidad = nuevoValor; }

    static void Reflect(eng::ClassBuilder<FPSMouse>& c);
};
