#pragma once
// Physics queries as the game calls them: ray and line casts, sphere overlaps. They run on
// the running engine's PhysicsSystem and see the current transforms.
//
// What a query sees: enabled colliders on active objects whose layer is in the mask (all
// layers by default). Trigger volumes only when the call passes QueryTriggers::Collide. A
// cast never reports a collider that contains its start point; it reports the surfaces it
// enters. Mesh and height-field triangles are one-sided: hit from their front only.
#include "engine/core/math.hpp"

#include <limits>
#include <optional>
#include <vector>

namespace eng {

class Collider;
class GameObject;
class Rigidbody;

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr; // the collider's object
    Rigidbody* rigidbody = nullptr;   // the body the collider moves with, if any
    GameObject* bodyObject = nullptr; // the rigid body's object, else the collider's
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

class Physics {
public:
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// The closest hit within maxDistance along dir (normalised here; a zero dir hits nothing).
    static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& dir,
                                             float maxDistance = Infinity,
                                             int layerMask = AllLayers,
                                             QueryTriggers triggers = QueryTriggers::Ignore);
    /// One hit per collider (its nearest), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& dir,
                                              float maxDistance = Infinity,
                                              int layerMask = AllLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    /// The closest hit on the segment from start to end.
    static std::optional<RaycastHit> Linecast(const Vec3& start, const Vec3& end,
                                              int layerMask = AllLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every collider meeting the sphere (touching counts), in creation order.
    static std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius,
                                                int layerMask = AllLayers,
                                                QueryTriggers triggers = QueryTriggers::Ignore);
    static bool CheckSphere(const Vec3& centre, float radius, int layerMask = AllLayers,
                            QueryTriggers triggers = QueryTriggers::Ignore);
    /// Pushes the transforms into the physics world now (queries do it themselves).
    static void SyncTransforms();
};

} // namespace eng
