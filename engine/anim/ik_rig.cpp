/*
 * Moves a humanoid's joints so that its head and hands follow weighted targets. solve runs in a
 * fixed order: the head effector bends the spine, the torso then shifts toward hands that cannot
 * reach, and last each arm is solved from where its shoulder ended up. Each step reads world
 * positions that the steps before it may have changed, so reordering them changes the pose. Joints
 * are recorded in the pose cache before they are written.
 */
#include "engine/anim/ik_rig.hpp"

#include "engine/anim/animation_system.hpp"
#include "engine/anim/ik_solver.hpp"

namespace eng {

void IkRig::Reflect(ClassBuilder<IkRig>& c) {
    c.field("spineJoint", &IkRig::spineJoint)
        .field("headJoint", &IkRig::headJoint)
        .field("leftShoulderJoint", &IkRig::leftShoulderJoint)
        .field("rightShoulderJoint", &IkRig::rightShoulderJoint)
        .field("leftUpperArmJoint", &IkRig::leftUpperArmJoint)
        .field("rightUpperArmJoint", &IkRig::rightUpperArmJoint)
        .field("leftForearmJoint", &IkRig::leftForearmJoint)
        .field("rightForearmJoint", &IkRig::rightForearmJoint)
        .field("leftHandJoint", &IkRig::leftHandJoint)
        .field("rightHandJoint", &IkRig::rightHandJoint)
        .field("elbowDirection", &IkRig::elbowDirection)
        .field("leftArmBendWeight", &IkRig::leftArmBendWeight)
        .field("rightArmBendWeight", &IkRig::rightArmBendWeight);
}
ENG_REGISTER(IkRig)

void IkRig::OnEnable() {
    joints_.resolved = false; // names may have changed while disabled
    if (auto* sys = engine().system<AnimationSystem>()) sys->add(*this);
}

void IkRig::OnDisable() {
    if (auto* sys = engine().system<AnimationSystem>()) sys->remove(*this);
}

// Looks the joints up once per enabling. A name that is not found leaves a null reference, which
// the solving steps check before use.
void IkRig::resolveJoints() {
    if (joints_.resolved) return;
    joints_.resolved = true;
    auto find = [&](const std::string& n) -> Ref<GameObject> {
        Transform* t = ik::findDescendant(transform(), n);
        return t ? &t->gameObject() : nullptr;
    };
    joints_.spine = find(spineJoint);
    joints_.head = find(headJoint);
    joints_.left = {find(leftShoulderJoint), find(leftUpperArmJoint), find(leftForearmJoint),
                    find(leftHandJoint)};
    joints_.right = {find(rightShoulderJoint), find(rightUpperArmJoint), find(rightForearmJoint),
                     find(rightHandJoint)};
}

void IkRig::solve(IkPoseCache& cache) {
    resolveJoints();
    solveHead(cache);
    if (joints_.spine && body.positionWeight < 1) {
        // Both excesses are taken after solveHead, which may have carried the shoulders along, and
        // before the spine moves for either hand.
        Vec3 l = reachExcess(joints_.left, leftHand), r = reachExcess(joints_.right, rightHand);
        int n = (math::sqrMagnitude(l) > 0) + (math::sqrMagnitude(r) > 0);
        if (n > 0) {
            Transform& spine = joints_.spine->transform();
            cache.record(spine);
            // Averages only over the arms that fall short, so an arm that reaches does not halve
            // the shift. Excesses of 0.2 and 0 move the spine 0.2, and 0.2 and 0.4 in the same
            // direction move it 0.3, each scaled by one minus the body weight.
            spine.setPosition(spine.position() +
                              (l + r) / float(n) * (1 - math::clamp01(body.positionWeight)));
        }
    }
    solveArm(cache, joints_.left, leftHand, leftShoulder, leftArmBendWeight, -1);
    solveArm(cache, joints_.right, rightHand, rightShoulder, rightArmBendWeight, 1);
}

void IkRig::solveHead(IkPoseCache& cache) {
    Transform* target = head.targetTransform();
    if (!target || !joints_.head) return;
    Transform& h = joints_.head->transform();
    float pw = math::clamp01(head.positionWeight), rw = math::clamp01(head.rotationWeight);
    if (pw > 0 && joints_.spine) {
        // The torso bends so the head moves toward the target.
        Transform& spine = joints_.spine->transform();
        cache.record(spine);
        // Swings the spine-to-head line onto the spine-to-target line. This is only a turn, so the
        // head keeps its distance from the spine and may stop short of the target.
        Quat full = math::fromToRotation(h.position() - spine.position(),
                                         target->position() - spine.position());
        spine.setRotation(math::slerp(math::Identity, full, pw) * spine.rotation());
    }
    // Comes after the spine, whose turn also changes the world rotation of a head below it.
    if (rw > 0) {
        cache.record(h);
        h.setRotation(math::slerp(h.rotation(), target->rotation(), rw));
    }
}

// Returns how far the goal lies beyond the straightened arm, as a vector, or zero when it is
// within reach. The goal is the hand moved w of the way to the target. On one line, with the upper
// arm at 0, the hand at 0.4, the target at 1 and w = 0.5, the goal is 0.7, so bones adding up to
// 0.6 give 0.1.
Vec3 IkRig::reachExcess(const Arm& arm, const IkEffector& e) const {
    Transform* target = e.targetTransform();
    float w = math::clamp01(e.positionWeight);
    if (!arm.complete() || !target || w <= 0) return Vec3(0);
    Vec3 a = arm.upper->transform().position(), b = arm.fore->transform().position();
    Vec3 c = arm.hand->transform().position();
    Vec3 d = glm::mix(c, target->position(), w) - a;
    float len = glm::length(d), reach = glm::length(b - a) + glm::length(c - b);
    return len > reach ? d / len * (len - reach) : Vec3(0);
}

void IkRig::solveArm(IkPoseCache& cache, Arm& arm, const IkEffector& e, const IkPin& pin,
                     float bendWeight, float mirror) {
    Transform* target = e.targetTransform();
    float w = math::clamp01(e.positionWeight), rw = math::clamp01(e.rotationWeight);
    if (!arm.complete() || !target || (w <= 0 && rw <= 0)) return;
    Transform& upper = arm.upper->transform();
    Transform& fore = arm.fore->transform();
    Transform& hand = arm.hand->transform();
    for (Transform* t : {&upper, &fore, &hand})
        cache.record(*t);

    // Measured again because the torso may have moved since solve took its readings. It is zero
    // when w is 0, so a rotation-only effector leaves the shoulder alone.
    Vec3 excess = reachExcess(arm, e);
    if (arm.shoulder && math::sqrMagnitude(excess) > 0 && pin.positionWeight < 1) {
        // A shoulder stretches by at most half the upper arm.
        Transform& s = arm.shoulder->transform();
        cache.record(s);
        Vec3 v = excess * (1 - math::clamp01(pin.positionWeight));
        float cap = 0.5f * glm::length(fore.position() - upper.position());
        // With a pin weight of 0, an excess of 0.2 and an upper arm of 0.3, the shoulder moves
        // 0.15 and the arm stays straight for the rest.
        if (glm::length(v) > cap) v = glm::normalize(v) * cap;
        s.setPosition(s.position() + v);
    }
    if (w > 0) {
        Vec3 goal = glm::mix(hand.position(), target->position(), w);
        Vec3 preferred = transform().rotation() *
                         Vec3(elbowDirection.x * mirror, elbowDirection.y, elbowDirection.z);
        Vec3 current = math::normalize(fore.position() - upper.position());
        // At bend weight 0 the hint is the present upper-arm direction, so the elbow keeps its
        // side; at 1 it is elbowDirection alone.
        Vec3 hint = glm::mix(current, math::normalize(preferred), math::clamp01(bendWeight));
        ik::solveTwoBone(upper, fore, hand, goal, hint);
    }
    // Done last, because turning the upper arm and forearm also turns the hand in world space.
    if (rw > 0) hand.setRotation(math::slerp(hand.rotation(), target->rotation(), rw));
}

} // namespace eng
