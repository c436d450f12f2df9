#pragma once
// Full-body reach for a humanoid: hand effectors (two-bone arms), arm bend weights, a
// body and two shoulder effectors that decide how far the torso and shoulders follow a
// hand that cannot reach, and a head effector. Solved after the animators, every frame,
// over the animated pose. Joints are descendants found by name.
#include "engine/core/reflect.hpp"

namespace eng {

class IkPoseCache;

/// A target with weights. Weights are clamped to 0..1 when solving (callers may ramp
/// them past the ends); a null target switches the effector off.
struct IkEffector {
    Ref<GameObject> target;
    float positionWeight = 0;
    float rotationWeight = 0;

    void setTarget(Transform* t) { target = t ? &t->gameObject() : nullptr; }
    Transform* targetTransform() const { return target ? &target->transform() : nullptr; }
};

/// A position-only effector (body, shoulders).
struct IkPin {
    float positionWeight = 0;
};

class IkRig : public Behaviour {
    ENG_COMPONENT(IkRig)
public:
    // Joint names (scene data); a missing joint switches off what needs it.
    std::string spineJoint = "Spine";
    std::string headJoint = "Head";
    std::string leftShoulderJoint = "LeftShoulder", rightShoulderJoint = "RightShoulder";
    std::string leftUpperArmJoint = "LeftUpperArm", rightUpperArmJoint = "RightUpperArm";
    std::string leftForearmJoint = "LeftForearm", rightForearmJoint = "RightForearm";
    std::string leftHandJoint = "LeftHand", rightHandJoint = "RightHand";
    /// Where the right elbow points, in the rig's space; mirrored in X for the left one.
    Vec3 elbowDirection{0.3f, -1.f, -0.5f};

    IkEffector leftHand, rightHand, head;
    /// Arm bend constraints: 1 bends the elbow toward elbowDirection, 0 keeps its plane.
    float leftArmBendWeight = 0, rightArmBendWeight = 0;
    /// 1 pins the torso (or shoulder) in place; 0 lets it lean after a hand out of reach.
    IkPin body, leftShoulder, rightShoulder;

    static void Reflect(ClassBuilder<IkRig>& c);

    /// Applies every effector once (the animation system calls it each frame).
    void solve(IkPoseCache& cache);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Arm {
        Ref<GameObject> shoulder, upper, fore, hand;
        bool complete() const { return upper && fore && hand; }
    };
    struct Joints {
        bool resolved = false;
        Ref<GameObject> spine, head;
        Arm left, right;
    };
    void resolveJoints();
    void solveHead(IkPoseCache& cache);
    Vec3 reachExcess(const Arm& arm, const IkEffector& e) const;
    void solveArm(IkPoseCache& cache, Arm& arm, const IkEffector& e, const IkPin& shoulder,
                  float bendWeight, float mirror);
    Joints joints_;
};

} // namespace eng
