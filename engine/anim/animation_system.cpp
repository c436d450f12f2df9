/*
 * Drives the registered animators and IK solvers through one ordered pass per frame. The pose
 * cache links one frame to the next: the solvers receive it during their pass, and the next pass
 * empties it before an animator samples a joint.
 */
#include "engine/anim/animation_system.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/head_look_at.hpp"
#include "engine/anim/ik_rig.hpp"

namespace eng {

void IkPoseCache::record(Transform& joint) {
    GameObject* g = &joint.gameObject();
    // The first entry holds the pose from before any solver touched the joint. A second entry
    // would be restored after it and bring back a half-solved pose.
    for (const Saved& s : joints_)
        if (s.joint.get() == g) return;
    joints_.push_back({g, joint.localPosition(), joint.localRotation()});
}

void IkPoseCache::restoreAll() {
    for (const Saved& s : joints_) {
        if (GameObject* g = s.joint.get()) {
            g->transform().setLocalPosition(s.position);
            g->transform().setLocalRotation(s.rotation);
        }
    }
    joints_.clear();
}

AnimationSystem::AnimationSystem(Engine& engine, std::filesystem::path controllersFolder)
    : engine_(engine), controllers_(std::move(controllersFolder)) {}

AnimationSystem& AnimationSystem::install(Engine& engine) {
    auto folder = engine.config().dataRoot / "assets" / "animation";
    return engine.addSystem(std::make_unique<AnimationSystem>(engine, folder));
}

void AnimationSystem::animationPhase(float) {
    const Clock& clock = engine_.clock();
    // Must come before the animators: a layer of partial weight blends from the current local
    // pose, so leftover IK would leak into the result.
    poses_.restoreAll();
    // Copies: an animated "active" property or a callback may enable or disable others.
    for (Animator* a : std::vector<Animator*>(animators_))
        if (contains(animators_, a))
            a->update(a->unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
    for (IkRig* r : std::vector<IkRig*>(rigs_))
        r->solve(poses_);
    for (HeadLookAt* l : std::vector<HeadLookAt*>(lookAts_))
        l->solve(poses_);
}

void AnimationSystem::shutdown() {
    animators_.clear();
    rigs_.clear();
    lookAts_.clear();
}

} // namespace eng
