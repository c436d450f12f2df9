#pragma once
// A character controller: an upright capsule that moves only when told to, sliding along
// what it meets. It is a collider (it raises triggers and is hit by casts) that no physics
// step moves. Sweeps ignore triggers, the controller's own object and layers the layer matrix
// keeps apart from the controller's layer.
//
// Move(motion): the rising part of the motion (plus the step lift when it was grounded and
// moves sideways), then the sideways part with up to four slides, then the falling part (plus
// what the lift raised) with a skin-deep probe below; a grounded walk also snaps down onto
// walkable ground up to stepOffset below (down slopes and stairs). Surfaces steeper than slopeLimit
// act as walls sideways; obstacles up to stepOffset high are stepped onto. The capsule keeps
// skinWidth away from what it touches. While disabled, Move is a no-op (with a warning): a
// disable, pose change and enable is a teleport with no sweep.
#include "engine/physics/collider.hpp"

namespace eng {

enum CollisionFlags : int {
    CollidedNone = 0,
    CollidedSides = 1 << 0,
    CollidedAbove = 1 << 1,
    CollidedBelow = 1 << 2,
};

class CharacterController : public Collider {
    ENG_COMPONENT(CharacterController)
public:
    float height = 2.f;
    float radius = 0.5f;
    float slopeLimit = 45.f; // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f; // shorter moves are skipped

    static void Reflect(ClassBuilder<CharacterController>& c) {
        c.base<Collider>()
            .field("height", &CharacterController::height)
            .field("radius", &CharacterController::radius)
            .field("slopeLimit", &CharacterController::slopeLimit)
            .field("stepOffset", &CharacterController::stepOffset)
            .field("skinWidth", &CharacterController::skinWidth)
            .field("minMoveDistance", &CharacterController::minMoveDistance);
    }

    /// Moves by `motion` (world space, metres); returns the CollisionFlags of this move.
    int Move(const Vec3& motion);
    bool isGrounded() const { return grounded_; }
    int collisionFlags() const { return flags_; }
    /// Displacement of the last move over the frame time.
    Vec3 velocity() const { return velocity_; }

    bool isController() const override { return true; }
    Quat frameRotation() const override { return math::Identity; }
    ShapeKey shapeKey(const Vec3& scale) const override;
    BuiltShape buildShape(const Vec3& scale) const override;
    void appendTriangles(const Vec3& scale, std::vector<Vec3>& verts,
                         std::vector<int>& tris) const override;

private:
    class Sweeper;
    Vec3 slide(const Sweeper& sw, Vec3 pos, const Vec3& motion, bool sideways, int& flags) const;
    Vec3 fall(const Sweeper& sw, Vec3 pos, float distance, float snap, int& flags) const;
    bool walkable(const Vec3& normal) const;

    int flags_ = CollidedNone;
    bool grounded_ = false;
    Vec3 velocity_{0};
};

} // namespace eng
