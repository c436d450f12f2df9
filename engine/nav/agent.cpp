/*
 * Moves an agent along a planned route on the navigation mesh. The mesh point at_ is the
 * authority: the transform is written from it, and written_ remembers that write so that a move
 * made by a script can be told apart. A route lives in three forms that must change together: the
 * polygons in corridor_, the bends in corners_ and the result in pathStatus_. Each step first
 * accepts outside moves, then walks the corners, then derives velocity_ and writes the transform.
 */
#include "engine/nav/agent.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/nav/navmesh.hpp"
#include "engine/nav/system.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

ENG_REGISTER(NavMeshAgent)

namespace {
constexpr float TurnMinSpeed = 0.1f;    // below this the transform's rotation is the script's
constexpr float MovedTolerance = 1e-3f; // a transform moved further than this was moved by a script
constexpr float Arrived = 1e-4f;
} // namespace

void NavMeshAgent::Reflect(ClassBuilder<NavMeshAgent>& c) {
    c.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .field("autoBraking", &NavMeshAgent::autoBraking);
}

// ---- lifecycle -----------------------------------------------------------------------------

void NavMeshAgent::OnEnable() {
    system_ = engine().system<NavMeshSystem>();
    if (!system_) {
        onMesh_ = false;
        Log::error(str("NavMeshAgent on '", name(), "': the engine has no navigation system"));
        return;
    }
    // Registered before attaching, because asking for the mesh can build a pending one, and the
    // system then attaches the agents it knows.
    system_->addAgent(*this);
    // Before the scene's bake there is no mesh yet; the system attaches the agent after it.
    attach(system_->mesh(), system_->mesh() != nullptr);
}

// stopped_ keeps its value, so an agent disabled while stopped is still stopped when enabled
// again.
void NavMeshAgent::OnDisable() {
    if (system_) system_->removeAgent(*this);
    system_ = nullptr;
    onMesh_ = false;
    resetPath();
    speedNow_ = 0;
    velocity_ = Vec3(0);
}

void NavMeshAgent::OnDestroy() {
    if (auto* s = engine().system<NavMeshSystem>()) s->removeAgent(*this);
}

const NavMesh* NavMeshAgent::mesh() const {
    return system_ ? system_->mesh() : nullptr;
}

void NavMeshAgent::attach(const NavMesh* mesh, bool reportFailure) {
    onMesh_ = false;
    failureReported_ = false;
    resetPath();
    speedNow_ = 0;
    velocity_ = Vec3(0);
    if (!mesh) return;
    const NavPoint p = mesh->nearest(transform().position() - math::Up * baseOffset);
    if (!p.valid()) {
        if (reportFailure) usable("attach");
        return;
    }
    placeAt(p, updatePosition);
}

void NavMeshAgent::placeAt(const NavPoint& p, bool moveTransform) {
    at_ = p;
    onMesh_ = true;
    failureReported_ = false;
    // An agent just placed reports its own point as its destination. Callers that keep a path must
    // save and restore both values, as syncFromTransform() does.
    destination_ = target_ = p.position;
    if (moveTransform) writePosition();
}

void NavMeshAgent::writePosition() {
    written_ = at_.position + math::Up * baseOffset;
    transform().setPosition(written_);
}

bool NavMeshAgent::isOnNavMesh() const {
    mesh(); // a pending scene mesh is built and attaches this agent
    return onMesh_;
}

bool NavMeshAgent::usable(const char* command) {
    const NavMesh* m = mesh(); // first: it may attach this agent
    if (onMesh_ && m) return true;
    // Logs one message per failure, so a script that calls every frame does not flood the log;
    // attach() and placeAt() re-arm it.
    if (!failureReported_)
        Log::error(str("NavMeshAgent on '", name(), "' ",
                       isActiveAndEnabled() ? "is not on the navigation mesh" : "is disabled", " (",
                       command, " ignored)"));
    failureReported_ = true;
    return false;
}

// ---- commands ------------------------------------------------------------------------------

bool NavMeshAgent::setDestination(const Vec3& target) {
    if (!usable("setDestination")) return false;
    const NavPoint d = mesh()->nearest(target);
    if (!d.valid()) return false;
    destination_ = d.position;
    // plan() works from the unsnapped point, so a later replan starts from what was asked. A
    // target with no mesh point returns above and leaves the current path in place.
    target_ = target;
    plan(*mesh());
    return hasPath();
}

void NavMeshAgent::plan(const NavMesh& mesh) {
    NavMesh::Route r;
    pathStatus_ = mesh.findRoute(at_, target_, r);
    if (pathStatus_ == PathStatus::Invalid) {
        resetPath();
        return;
    }
    corridor_.set(std::move(r.polys), r.end);
    mesh.corners(at_.position, corridor_.target(), corridor_.polys(), corners_);
}

void NavMeshAgent::resetPath() {
    corridor_.clear();
    corners_.clear();
    pathStatus_ = PathStatus::Invalid;
}

// The next step() overwrites velocity_ with the measured one. Just the speed carries over, and
// without a path that is zeroed too.
void NavMeshAgent::setVelocity(const Vec3& v) {
    speedNow_ = glm::length(v);
    velocity_ = v;
}

float NavMeshAgent::remainingDistance() const {
    return hasPath() ? polylineLength(corners_) : NavInfinity;
}

bool NavMeshAgent::warp(const Vec3& p) {
    // usable() is not asked, because warping is how an agent off the mesh gets back on.
    if (!isActiveAndEnabled() || !mesh()) return false;
    const NavPoint n = mesh()->nearest(p);
    if (!n.valid()) return false;
    resetPath();
    speedNow_ = 0;
    velocity_ = Vec3(0);
    placeAt(n, true);
    return true;
}

PathStatus NavMeshAgent::computePath(const Vec3& target, NavPath& path) {
    path.clear();
    if (!usable("computePath")) return path.status;
    return mesh()->computePath(at_, target, path);
}

// ---- movement ------------------------------------------------------------------------------

void NavMeshAgent::step(const NavMesh& mesh, float dt) {
    // Written this way round, the test also rejects a NaN dt; the division below needs dt above
    // zero.
    if (!onMesh_ || !(dt > 0)) return;
    syncFromTransform(mesh);
    if (!onMesh_) return;
    // Taken after the sync, so a script's teleport does not count as velocity.
    const Vec3 before = at_.position;
    if (hasPath())
        followPath(mesh, dt);
    else
        speedNow_ = 0;
    velocity_ = (at_.position - before) / dt;
    writeTransform(dt);
}

void NavMeshAgent::syncFromTransform(const NavMesh& mesh) {
    if (!updatePosition) return;
    if (glm::length(transform().position() - written_) <= MovedTolerance) return;
    // A script moved the transform: carry on from the mesh point under its new place.
    const NavPoint p = mesh.nearest(transform().position() - math::Up * baseOffset);
    if (!p.valid()) {
        onMesh_ = false;
        resetPath();
        usable("move");
        return;
    }
    const bool had = hasPath();
    const Vec3 dest = destination_, target = target_;
    placeAt(p, true);
    destination_ = dest;
    target_ = target;
    if (had) plan(mesh);
}

void NavMeshAgent::followPath(const NavMesh& mesh, float dt) {
    const float free = std::max(0.f, remainingDistance() - stoppingDistance);
    float desired = stopped_ ? 0 : speed;
    // Braking at rate a from speed v takes v²/(2a), so sqrt(2 * a * free) is the highest speed
    // that still stops in time. With acceleration 8, 0.25 m left allows 2 m/s, while 1 m left
    // allows 4 and the default speed of 3.5 decides.
    if (autoBraking && !stopped_)
        desired = std::min(desired, std::sqrt(2 * std::max(acceleration, 0.f) * free));
    speedNow_ = math::moveTowards(speedNow_, desired, std::max(acceleration, 0.f) * dt);
    // Capped so that the agent halts at the stopping distance even without autoBraking.
    const float travel = std::min(speedNow_ * dt, free);
    if (free <= Arrived && !stopped_) speedNow_ = 0;
    if (travel <= 0) return;
    walk(mesh, travel);
    mesh.corners(at_.position, corridor_.target(), corridor_.polys(), corners_);
}

void NavMeshAgent::walk(const NavMesh& mesh, float distance) {
    // Leg by leg along the corners, so a step never cuts across a turn.
    for (size_t i = 1; i < corners_.size() && distance > Arrived; ++i) {
        // corners_[0] is the agent's own position, hence the start at 1. With 0.05 to go and legs
        // of 0.02 and 1, the first is walked whole and the rest covers 3% of the second. Where len
        // divides, it exceeds distance and so cannot be zero.
        const Vec3 leg = corners_[i] - at_.position;
        const float len = glm::length(leg);
        const bool whole = len <= distance;
        if (!moveTo(mesh, whole ? corners_[i] : at_.position + leg * (distance / len))) return;
        if (!whole) return;
        distance -= len;
    }
}

bool NavMeshAgent::moveTo(const NavMesh& mesh, const Vec3& goal) {
    at_ = mesh.moveAlongSurface(at_, goal, visited_);
    // moveStart() fails when the polygons crossed cannot be joined to the corridor. The route is
    // then planned again and walk() stops, since corners_ has been replaced.
    if (corridor_.moveStart(visited_)) return true;
    plan(mesh);
    return false;
}

void NavMeshAgent::push(const NavMesh& mesh, const Vec3& offset) {
    if (!onMesh_) return;
    at_ = mesh.moveAlongSurface(at_, at_.position + offset, visited_);
    if (hasPath()) {
        if (!corridor_.moveStart(visited_))
            plan(mesh);
        else
            mesh.corners(at_.position, corridor_.target(), corridor_.polys(), corners_);
    }
    if (updatePosition) writePosition();
}

void NavMeshAgent::writeTransform(float dt) {
    if (updatePosition) writePosition();
    // Height is dropped so the agent stays upright on slopes, and the threshold also keeps a zero
    // vector out of normalize(). At 120 degrees per second and a dt of 1/60, one step turns by at
    // most 2 degrees.
    const Vec3 flat{velocity_.x, 0, velocity_.z};
    if (!updateRotation || glm::length(flat) <= TurnMinSpeed) return;
    const Quat facing = math::lookRotation(glm::normalize(flat));
    transform().setRotation(
        math::rotateTowards(transform().rotation(), facing, std::max(angularSpeed, 0.f) * dt));
}

} // namespace eng
