/*
 * Copies the movement state into the animator's parameters each frame, and clears them on request.
 */
#include "Player/DariveAnim.hpp"

#include "Player/PlayerMovement.hpp"

#include "engine/anim/animator.hpp"

ENG_REGISTER(DariveAnim)

void DariveAnim::Reflect(eng::ClassBuilder<DariveAnim>& c) {
    c.field("anim", &DariveAnim::anim, eng::Private | eng::Optional)
        .field("move", &DariveAnim::move)
        .method("ResetAnim", &DariveAnim::ResetAnim);
}

void DariveAnim::Start() {
    anim = get<eng::Animator>();
}

void DariveAnim::Update() {
    // While canMove is false the parameters keep their last values, so whoever stops the player
    // also calls ResetAnim.
    if (!move->canMove || !anim) return;
    anim->setBool("Walking", move->isWalking);
    anim->setBool("Running", move->isRunning);
    // The cast drops the fraction: 0.7 gives 0, and only a full -1 or 1 gives a side.
    anim->setInt("Direccion", int(move->horizontalValue));
    anim->setBool("WalkBack", move->verticalValue < -0.9f);
}

void DariveAnim::ResetAnim() {
    // Looks the animator up itself, so it also works before Start has run.
    if (!anim) anim = get<eng::Animator>();
    if (!anim) return;
    anim->setBool("Walking", false);
    anim->setBool("Running", false);
    anim->setBool("WalkBack", false);
    anim->setInt("Direccion", 0);
}
