/*
 * Turns the input flags into character controller motion each frame: the axes are read first, then
 * a jump may start, then the speed is ramped and the horizontal and vertical moves are applied.
 * The jump is a coroutine that runs alongside Update and shares VerticalVelocity and canJump with
 * it. StaminaScript clears canRun when stamina runs out and sets it again on recovery.
 */
#include "Player/PlayerMovement.hpp"

#include "Controllers/GameInput.hpp"
#include "Player/DariveAnim.hpp"
#include "Player/PlayerGrounding.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/character_controller.hpp"

#include <cmath>

ENG_REGISTER(PlayerMovement)

void PlayerMovement::Reflect(eng::ClassBuilder<PlayerMovement>& c) {
    c.field("input", &PlayerMovement::input)
        .field("control", &PlayerMovement::control)
        .field("ground", &PlayerMovement::ground)
        .field("barAnim", &PlayerMovement::barAnim)
        .field("verticalValue", &PlayerMovement::verticalValue)
        .field("horizontalValue", &PlayerMovement::horizontalValue)
        .field("baseSpeed", &PlayerMovement::baseSpeed)
        .field("currentSpeed", &PlayerMovement::currentSpeed)
        .field("maxSpeed", &PlayerMovement::maxSpeed)
        .field("gravity", &PlayerMovement::gravity)
        .field("jumpHeight", &PlayerMovement::jumpHeight)
        .field("VerticalVelocity", &PlayerMovement::VerticalVelocity)
        .field("canMove", &PlayerMovement::canMove)
        .field("canRun", &PlayerMovement::canRun)
        .field("canJump", &PlayerMovement::canJump)
        .field("isWalking", &PlayerMovement::isWalking)
        .field("isRunning", &PlayerMovement::isRunning)
        .field("isWalkingBack", &PlayerMovement::isWalkingBack);
}

namespace {
// Within this much above the wanted speed the ramp leaves the speed alone.
constexpr float kBanda = 0.001f;

/// Moves `speed` toward `target`, rising at `subida` and falling at `bajada` per second.
float Rampa(float speed, float target, float subida, float bajada, float dt) {
    if (speed < target) return speed + subida * dt;
    if (speed > target + kBanda) return speed - bajada * dt;
    return speed;
}
} // namespace

void PlayerMovement::Update() {
    // The flags are cleared because the footstep and stamina scripts read them. Returning here
    // also skips gravity, while currentSpeed and VerticalVelocity keep their values for when
    // movement resumes.
    if (!canMove) {
        isWalking = isRunning = isWalkingBack = false;
        verticalValue = horizontalValue = 0;
        return;
    }
    LeerEjes();
    // canJump is cleared before the routine starts, so a held jump flag cannot start a second
    // jump; Saltar sets it again at its end.
    if (input->jump && ground->Pisando > 0 && canJump) {
        canJump = false;
        StartRoutine(Saltar());
    }
    isWalking = verticalValue != 0 || horizontalValue != 0;
    // Moving backward is walked even with the run flag held. LeerEjes must already have set
    // isWalkingBack and the axes for this frame.
    isRunning = canRun && isWalking && input->run && !isWalkingBack;

    float dt = eng::Time::deltaTime();
    RampaVelocidad(dt);
    const eng::Transform& t = transform();
    control->Move((t.right() * horizontalValue + t.forward() * verticalValue) * currentSpeed * dt);
    VerticalVelocity.y += gravity * dt;
    control->Move(VerticalVelocity * dt);
    // The constant -2 keeps the controller pressed to the ground and stops gravity from piling up
    // while standing. Only downward speeds are reset, so a fresh jump survives the frames in which
    // the probe still touches the ground.
    if (ground->Pisando > 0 && VerticalVelocity.y < 0) VerticalVelocity.y = -2;
}

void PlayerMovement::LeerEjes() {
    // Forward wins over back, left over right.
    isWalkingBack = !input->front && input->back;
    verticalValue = input->front ? 1.f : isWalkingBack ? -1.f : 0.f;
    horizontalValue = input->left ? -1.f : input->right ? 1.f : 0.f;
}

// The state picks the rates: dropping from a run to a walk loses 5 per second, so going from 6 to
// 3 takes 0.6 s, while stopping loses 10 per second.
void PlayerMovement::RampaVelocidad(float dt) {
    if (isRunning)
        currentSpeed = Rampa(currentSpeed, maxSpeed, 7, 10, dt);
    else if (isWalking)
        currentSpeed = Rampa(currentSpeed, baseSpeed, 5, 5, dt);
    else if (currentSpeed > 0)
        currentSpeed -= 10 * dt;
}

eng::Routine PlayerMovement::Saltar() {
    // Sampled once, so the animation and the closing wait agree even if isRunning changes during
    // the jump.
    bool corriendo = isRunning;
    if (barAnim->anim) barAnim->anim->play(corriendo ? "JumpRun" : "Jump");
    co_await eng::Seconds(0.2f);
    // Launch speed that peaks at jumpHeight under constant gravity: height 1 with gravity -9.81
    // gives about 4.43. With a positive height, gravity must be negative or the root has no real
    // value.
    VerticalVelocity.y = std::sqrt(jumpHeight * -2.f * gravity);
    // Counting the first 0.2 s, the next jump is allowed 0.867 s after a running jump began and
    // 2.033 s after a standing one.
    co_await eng::Seconds(corriendo ? 0.667f : 1.833f);
    canJump = true;
}
