#pragma once
// The animation service. In the animation phase of each frame it
//   1. puts back the joints that inverse kinematics moved last frame,
//   2. runs every enabled animator (game time, or real time when the animator asks),
//   3. solves the IK rigs, then the head look-ats, over the animated pose.
#include "engine/anim/controller.hpp"
#include "engine/core/containers.hpp"
#include "engine/core/engine.hpp"

#include <filesystem>
#include <vector>

namespace eng {

class Animator;
class IkRig;
class HeadLookAt;

/// Joints moved by IK, with their pose from before the solve; put back next frame, so IK
/// never accumulates and an animator or script sees the un-solved pose.
class IkPoseCache {
public:
    /// Remembers a joint's local pose once per frame, before its first change.
    void record(Transform& joint);
    void restoreAll();
    size_t size() const { return joints_.size(); }

private:
    struct Saved {
        Ref<GameObject> joint;
        Vec3 position;
        Quat rotation;
    };
    std::vector<Saved> joints_;
};

class AnimationSystem : public System {
public:
    AnimationSystem(Engine& engine, std::filesystem::path controllersFolder);
    /// Adds the service; controllers come from <dataRoot>/assets/animation.
    static AnimationSystem& install(Engine& engine);

    ControllerLibrary& controllers() { return controllers_; }
    IkPoseCache& poseCache() { return poses_; }

    void add(Animator& a) { addUnique(animators_, &a); }
    void remove(Animator& a) { std::erase(animators_, &a); }
    void add(IkRig& r) { addUnique(rigs_, &r); }
    void remove(IkRig& r) { std::erase(rigs_, &r); }
    void add(HeadLookAt& l) { addUnique(lookAts_, &l); }
    void remove(HeadLookAt& l) { std::erase(lookAts_, &l); }

    void animationPhase(float dt) override;
    void shutdown() override;

private:
    Engine& engine_;
    ControllerLibrary controllers_;
    IkPoseCache poses_;
    std::vector<Animator*> animators_;
    std::vector<IkRig*> rigs_;
    std::vector<HeadLookAt*> lookAts_;
};

} // namespace eng
