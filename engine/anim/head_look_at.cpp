/*
 * Aims a character's head at a target, with the spine taking part of the turn. Enabling adds the
 * component to the AnimationSystem and disabling removes it; solve works on the joints' current
 * world pose. Joints are looked up by name once per enabling, and each one is recorded in the pose
 * cache before it is turned.
 */
#include "engine/anim/head_look_at.hpp"

#include "engine/anim/animation_system.hpp"
#include "engine/anim/ik_solver.hpp"

namespace eng {

void HeadLookAt::Reflect(ClassBuilder<HeadLookAt>& c) {
    c.field("target", &HeadLookAt::target, Optional)
        .field("weight", &HeadLookAt::weight)
        .field("bodyWeight", &HeadLookAt::bodyWeight)
        .field("headWeight", &HeadLookAt::headWeight)
        .field("clampWeight", &HeadLookAt::clampWeight)
        .field("clampWeightHead", &HeadLookAt::clampWeightHead)
        .field("headJoint", &HeadLookAt::headJoint)
        .field("spineJoints", &HeadLookAt::spineJoints);
}
ENG_REGISTER(HeadLookAt)

void HeadLookAt::OnEnable() {
    // Joint names edited while enabled take effect only after the component is enabled again.
    resolved_ = false;
    if (auto* sys = engine().system<AnimationSystem>()) sys->add(*this);
}

void HeadLookAt::OnDisable() {
    if (auto* sys = engine().system<AnimationSystem>()) sys->remove(*this);
}

void HeadLookAt::resolveJoints() {
    if (resolved_) return;
    resolved_ = true;
    Transform* h = ik::findDescendant(transform(), headJoint);
    head_ = h ? &h->gameObject() : nullptr;
    spine_.clear();
    for (const std::string& n : spineJoints)
        if (Transform* s = ik::findDescendant(transform(), n)) spine_.push_back(&s->gameObject());
}

void HeadLookAt::solve(IkPoseCache& cache) {
    Transform* t = targetTransform();
    float w = math::clamp01(weight);
    if (!t || w <= 0) return;
    resolveJoints();
    if (!head_) return;
    Transform& head = head_->transform();
    Vec3 bodyForward = transform().forward();
    // The spine joints share the body's part of the turn equally, then the head aims.
    float share = math::clamp01(bodyWeight) * w / float(std::max<size_t>(1, spine_.size()));
    // With weight 0.5, bodyWeight 0.6 and two spine joints, each joint turns 0.6 * 0.5 / 2 = 0.15
    // of the way.
    for (auto& s : spine_) {
        if (!s || share <= 0) continue;
        // Worked out again for each joint, since turning the previous one may have moved the head.
        Vec3 dir = ik::clampDirection(bodyForward, t->position() - head.position(), clampWeight);
        cache.record(s->transform());
        // Turn the spine joint by the rotation that would point the head at the target.
        Quat full = math::fromToRotation(head.forward(), dir);
        s->transform().setRotation(math::slerp(math::Identity, full, share) *
                                   s->transform().rotation());
    }
    // Measured afresh after the spine has turned, so the head only makes up what is left, under
    // its own limit.
    Vec3 dir = ik::clampDirection(bodyForward, t->position() - head.position(), clampWeightHead);
    cache.record(head);
    ik::turnToward(head, dir, w * math::clamp01(headWeight));
}

} // namespace eng
