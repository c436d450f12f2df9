/*
 * Copies the root's position every frame and, within the pitch limits, the camera's whole
 * rotation.
 */
#include "Player/SpecialIKPosRot.hpp"

ENG_REGISTER(SpecialIKPosRot)

void SpecialIKPosRot::Update() {
    transform().setPosition(DariveRoot->transform().position());
    const eng::Transform& cam = MainCam->transform();
    const float pitch = cam.eulerAngles().x;
    // Looking up 10 degrees reads as 350, hence the second range.
    if ((pitch > 0 && pitch < 30) || (pitch > 340 && pitch < 360))
        transform().setRotation(cam.rotation());
}
