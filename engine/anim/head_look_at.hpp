#pragma once
// Turns a character's head (and, by the body weight, its spine) toward a target, after
// the animators and the IK rig. Enabled only while a look is on.
#include "engine/core/reflect.hpp"

#include <vector>

namespace eng {

class IkPoseCache;

class HeadLookAt : public Behaviour {
    ENG_COMPONENT(HeadLookAt)
public:
    Ref<GameObject> target; // null: no look
    float weight = 1;       // 0..1 of the whole look
    float bodyWeight = 0;   // share the spine joints take
    float headWeight = 1;   // share the head takes of what is left
    /// Limits on how far from the body's forward the look may turn: 0 free, 1 locked.
    float clampWeight = 0.5f;
    float clampWeightHead = 0.5f;
    std::string headJoint = "Head";
    std::vector<std::string> spineJoints{"Spine"};

    static void Reflect(ClassBuilder<HeadLookAt>& c);

    void setTarget(Transform* t) { target = t ? &t->gameObject() : nullptr; }
    Transform* targetTransform() const { return target ? &target->transform() : nullptr; }

    void solve(IkPoseCache& cache);

    void OnEnable() override;
    void OnDisable() override;

private:
    void resolveJoints();
    bool resolved_ = false;
    Ref<GameObject> head_;
    std::vector<Ref<GameObject>> spine_;
};

} // namespace eng
