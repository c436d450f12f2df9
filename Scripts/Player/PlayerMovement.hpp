#pragma once
// Walking, running and jumping: moves the character controller from the action flags.
#include "engine/core/reflect.hpp"

namespace eng {
class CharacterController;
}
class DariveAnim;
class GameInput;
class PlayerGrounding;

class PlayerMovement : public eng::Behaviour {
    ENG_COMPONENT(PlayerMovement)
public:
    GameInput* input = nullptr;
    eng::CharacterController* control = nullptr;
    PlayerGrounding* ground = nullptr;
    DariveAnim* barAnim = nullptr;
    /// This frame's axes: -1, 0 or +1.
    float verticalValue = 0, horizontalValue = 0;
    /// Walking speed.
    float baseSpeed = 0;
    float currentSpeed = 0;
    /// Running speed.
    float maxSpeed = 0;
    /// Vertical acceleration, negative.
    float gravity = 0;
    float jumpHeight = 0;
    eng::Vec3 VerticalVelocity{0};
    bool canMove = false;
    bool canRun = false;
    bool canJump = false;
    bool isWalking = false;
    bool isRunning = false;
    bool isWalkingBack = false;

    void Update() override;

    static void Reflect(eng::ClassBuilder<PlayerMovement>& c);

private:
    void LeerEjes();
    void RampaVelocidad(float dt);
    eng::Routine Saltar();
};
