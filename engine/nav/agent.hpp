#pragma once
// An object that walks the navigation mesh. Paths are computed synchronously; the agent
// moves in the navigation phase on game time (nothing moves at time scale 0).
//
// Enabling the agent (or activating its object) attaches it at the mesh point nearest its
// transform and clears its path. An agent with no mesh point within the search box logs an
// error once, reports isOnNavMesh() false and ignores commands until warped onto the mesh
// or enabled again. While disabled, scripts own the transform.
#include "engine/core/object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/nav/corridor.hpp"
#include "engine/nav/types.hpp"

#include <vector>

namespace eng {

class NavMesh;
class NavMeshSystem;

class NavMeshAgent : public Behaviour {
    ENG_COMPONENT(NavMeshAgent)
public:
    float speed = 3.5f;         // top speed along the path, m/s
    float acceleration = 8.f;   // m/s², also the braking rate
    float angularSpeed = 120.f; // degrees per second the transform turns toward its motion
    float stoppingDistance = 0; // the agent halts this far (along the path) from its end
    float radius = 0.5f;
    float height = 2.f;
    float baseOffset = 0;       // the transform sits this far above the mesh point
    int avoidancePriority = 50; // 0-99; the lower number keeps its way when two agents meet
    bool updatePosition = true; // write the position to the transform
    bool updateRotation = true; // turn the transform toward the motion (above 0.1 m/s)
    bool autoBraking = true;    // slow down so as to halt at the stopping distance

    static void Reflect(ClassBuilder<NavMeshAgent>& c);

    /// Plans a path to the mesh point nearest `target` and stores that point as the
    /// destination. False when the agent is off the mesh or `target` has no mesh point
    /// near it; a partial path still returns true.
    bool setDestination(const Vec3& target);
    Vec3 destination() const { return destination_; }
    /// Stopped agents brake to a halt and keep their path.
    bool isStopped() const { return stopped_; }
    void setIsStopped(bool stopped) { stopped_ = stopped; }
    /// World velocity of the last move.
    Vec3 velocity() const { return velocity_; }
    /// Sets the speed along the path to the length of `v` (the path decides the heading).
    void setVelocity(const Vec3& v);
    /// Along the remaining corners; +inf without a path.
    float remainingDistance() const;
    bool hasPath() const { return !corridor_.empty(); }
    bool pathPending() const { return false; }
    PathStatus pathStatus() const { return hasPath() ? pathStatus_ : PathStatus::Invalid; }
    /// Corners from the agent's position to the end of its path.
    const std::vector<Vec3>& corners() const { return corners_; }
    /// Drops the path; the agent stands where it is.
    void resetPath();
    /// Moves to the mesh point nearest `p` and clears the path; false (nothing changes)
    /// when the agent is disabled or `p` has no mesh point near it.
    bool warp(const Vec3& p);
    bool isOnNavMesh() const;
    /// The agent's point on the mesh (the transform is baseOffset above it).
    Vec3 meshPosition() const { return at_.position; }
    /// A path from the agent to `target` without following it.
    PathStatus computePath(const Vec3& target, NavPath& path);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Driven by NavMeshSystem.
    /// Attaches at the mesh point under the transform (the mesh may be null: not yet baked).
    void attach(const NavMesh* mesh, bool reportFailure);
    void step(const NavMesh& mesh, float dt);
    /// Shifts the agent on the surface (avoidance); the path is kept.
    void push(const NavMesh& mesh, const Vec3& offset);

private:
    const NavMesh* mesh() const;
    bool usable(const char* command);
    void placeAt(const NavPoint& p, bool moveTransform);
    void plan(const NavMesh& mesh);
    void followPath(const NavMesh& mesh, float dt);
    void walk(const NavMesh& mesh, float distance);
    bool moveTo(const NavMesh& mesh, const Vec3& goal); // false: the path was planned again
    void syncFromTransform(const NavMesh& mesh);
    void writeTransform(float dt);
    void writePosition();

    NavMeshSystem* system_ = nullptr;
    NavPoint at_;
    bool onMesh_ = false;
    bool failureReported_ = false;
    bool stopped_ = false;
    Vec3 destination_{0};
    Vec3 target_{0}; // the point asked for, before snapping
    NavCorridor corridor_;
    PathStatus pathStatus_ = PathStatus::Invalid;
    std::vector<Vec3> corners_;
    std::vector<NavPolyRef> visited_;
    float speedNow_ = 0;
    Vec3 velocity_{0};
    Vec3 written_{0}; // the transform position the agent wrote last
};

} // namespace eng
