/*
 * Turns collider components into Bullet shapes and plain triangles. The lifecycle callbacks only
 * pass the collider on to the PhysicsSystem. Each collider type then answers three questions for a
 * given scale: the numbers its shape depends on (shapeKey), the Bullet shape with the buffers it
 * reads (buildShape), and the same surface as triangles (appendTriangles). The three must agree on
 * how fields and scale combine, so a change to one usually means a change to the others.
 */
#include "engine/physics/collider.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/bullet_util.hpp"
#include "engine/physics/hierarchy.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/tessellation.hpp"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <algorithm>
#include <cmath>

namespace eng {

ENG_REGISTER(BoxCollider)
ENG_REGISTER(SphereCollider)
ENG_REGISTER(CapsuleCollider)
ENG_REGISTER(MeshCollider)
ENG_REGISTER(TerrainCollider)

BuiltShape::BuiltShape() = default;
// Defined here, where Bullet's headers are included, because destroying the owned shapes needs
// their complete types.
BuiltShape::~BuiltShape() = default;
BuiltShape::BuiltShape(BuiltShape&&) noexcept = default;
BuiltShape& BuiltShape::operator=(BuiltShape&&) noexcept = default;

namespace {

Vec3 absScale(const Vec3& s) {
    return glm::abs(s);
}
float maxOf(const Vec3& v) {
    return std::max({v.x, v.y, v.z});
}
// Bullet rounds convex corners by the margin; keep it well under the smallest half extent.
float marginFor(float smallestHalf) {
    // A half extent of 0.1 gives 0.02; from 0.2 upwards the margin stays at 0.04.
    return std::min(0.04f, 0.2f * smallestHalf);
}
BuiltShape single(std::unique_ptr<btCollisionShape> s) {
    BuiltShape b;
    b.shape = std::move(s);
    return b;
}

} // namespace

// ---- Collider ----------------------------------------------------------------------------

void Collider::OnEnable() {
    // Without a physics system this does nothing, and so do the other callbacks below.
    if (auto* s = engine().system<PhysicsSystem>()) s->addCollider(*this);
}

void Collider::OnDisable() {
    if (auto* s = engine().system<PhysicsSystem>()) s->removeCollider(*this);
}

void Collider::OnDestroy() {
    if (auto* s = engine().system<PhysicsSystem>()) s->colliderDestroyed(*this);
}

void Collider::fieldsChanged() {
    if (auto* s = engine().system<PhysicsSystem>()) s->colliderFieldsChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // A controller never attaches to a body, even with a Rigidbody above it, so its bodyObject()
    // is its own object.
    return isController() ? nullptr : nearestEnabledInParents<Rigidbody>(transform());
}

GameObject& Collider::bodyObject() const {
    Rigidbody* rb = attachedRigidbody();
    return rb ? rb->gameObject() : gameObject();
}

Vec3 Collider::framePosition() const {
    const Transform& t = transform();
    // The centre is scaled before it is rotated, as it is given in the object's own axes.
    // CharacterController::Move() inverts this formula, so the two must change together.
    return t.position() + t.rotation() * (center * t.lossyScale());
}

// ---- BoxCollider -------------------------------------------------------------------------

ShapeKey BoxCollider::shapeKey(const Vec3& scale) const {
    Vec3 s = glm::abs(size * scale);
    return {s.x, s.y, s.z};
}

BuiltShape BoxCollider::buildShape(const Vec3& scale) const {
    // The floor gives a flat box some thickness: size (2, 0, 2) becomes half extents (1, 0.0001,
    // 1).
    Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(bt::vec(half));
    box->setMargin(marginFor(std::min({half.x, half.y, half.z})));
    return single(std::move(box));
}

void BoxCollider::appendTriangles(const Vec3& scale, std::vector<Vec3>& verts,
                                  std::vector<int>& tris) const {
    tess::appendBox(glm::abs(size * scale) * 0.5f, verts, tris);
}

// ---- SphereCollider ----------------------------------------------------------------------

ShapeKey SphereCollider::shapeKey(const Vec3& scale) const {
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
    return {std::abs(radius) * maxOf(absScale(scale))};
}

BuiltShape SphereCollider::buildShape(const Vec3& scale) const {
    return single(std::make_unique<btSphereShape>(shapeKey(scale)[0]));
}

void SphereCollider::appendTriangles(const Vec3& scale, std::vector<Vec3>& verts,
                                     std::vector<int>& tris) const {
    tess::appendCapsule(shapeKey(scale)[0], 0, 1, verts, tris);
}

// ---- CapsuleCollider ---------------------------------------------------------------------

ShapeKey CapsuleCollider::shapeKey(const Vec3& scale) const {
    Vec3 s = absScale(scale);
    int axis = std::clamp(direction, 0, 2);
    // The radius follows the larger scale across the axis, the length the scale along it.
    // Direction 0, height 2 and radius 0.5 at scale (3, 1, 2) give r = 1 and half = 3 - 1 = 2, so
    // the whole capsule is 6 long.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::abs(radius) * across;
    float half = std::max(std::abs(height) * s[axis] * 0.5f - r, 0.f);
    return {r, half, float(axis)};
}

BuiltShape CapsuleCollider::buildShape(const Vec3& scale) const {
    ShapeKey k = shapeKey(scale);
    float r = std::max(k[0], 1e-4f), seg = 2 * k[1];
    int axis = int(k[2]);
    if (axis == 0) return single(std::make_unique<btCapsuleShapeX>(r, seg));
    if (axis == 2) return single(std::make_unique<btCapsuleShapeZ>(r, seg));
    return single(std::make_unique<btCapsuleShape>(r, seg));
}

void CapsuleCollider::appendTriangles(const Vec3& scale, std::vector<Vec3>& verts,
                                      std::vector<int>& tris) const {
    ShapeKey k = shapeKey(scale);
    tess::appendCapsule(k[0], k[1], int(k[2]), verts, tris);
}

// ---- MeshCollider ------------------------------------------------------------------------

ShapeKey MeshCollider::shapeKey(const Vec3& scale) const {
    // The scale keeps its sign, since mirroring a mesh changes its shape. The counts alone would
    // not show a vertex moved in place, so version_ is part of the key too. The modulo keeps the
    // hash small enough for a float to hold exactly.
    return {scale.x,
            scale.y,
            scale.z,
            float(vertices.size()),
            float(triangles.size()),
            float(version_),
            convex ? 1.f : 0.f,
            float(std::hash<std::string>{}(builtin) % 1000003)};
}

BuiltShape MeshCollider::buildShape(const Vec3& scale) const {
    std::vector<Vec3> v;
    std::vector<int> t;
    appendTriangles(scale, v, t);
    BuiltShape b;
    // Callers must expect a null shape here; CharacterController::Move(), for one, tests for it.
    if (t.empty()) return b; // nothing to collide with
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& p : v)
            hull->addPoint(bt::vec(p), false);
        // The points were added without updating the bounds, so they are computed once here.
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        b.shape = std::move(hull);
        return b;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        mesh->addTriangle(bt::vec(v[t[i]]), bt::vec(v[t[i + 1]]), bt::vec(v[t[i + 2]]));
    // The Bullet shape only refers to the triangle mesh, so b must own both for as long as the
    // shape is used.
    b.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    b.mesh = std::move(mesh);
    return b;
}

void MeshCollider::appendTriangles(const Vec3& scale, std::vector<Vec3>& verts,
                                   std::vector<int>& tris) const {
    std::vector<Vec3> v;
    std::vector<int> t;
    if (!builtin.empty()) {
        if (!tess::appendBuiltin(builtin, v, t))
            Log::error(
                str("MeshCollider on '", name(), "': unknown built-in mesh '", builtin, "'"));
    } else {
        v = vertices;
        t = triangles;
    }
    // The output may already hold other geometry, so indices are shifted: after 8 earlier
    // vertices, index 2 becomes 10.
    const int base = static_cast<int>(verts.size());
    for (const Vec3& p : v)
        verts.push_back(p * scale);
    const int n = static_cast<int>(v.size());
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        if (t[i] < 0 || t[i] >= n || t[i + 1] < 0 || t[i + 1] >= n || t[i + 2] < 0 || t[i + 2] >= n)
            continue; // an index out of range drops its triangle
        tris.insert(tris.end(), {base + t[i], base + t[i + 1], base + t[i + 2]});
    }
}

// ---- TerrainCollider ---------------------------------------------------------------------

float TerrainCollider::sample(int x, int z) const {
    // Heights are stored row by row along x: at resolution 3, x = 1 and z = 2 read index 7. A
    // point past the end of the array has height 0.
    size_t i = size_t(z) * size_t(resolution) + size_t(x);
    return i < heights.size() ? heights[i] * size.y : 0.f;
}

ShapeKey TerrainCollider::shapeKey(const Vec3& scale) const {
    Vec3 s = glm::abs(size * scale);
    return {s.x, s.y, s.z, float(resolution), float(heights.size()), float(version_)};
}

BuiltShape TerrainCollider::buildShape(const Vec3& scale) const {
    BuiltShape b;
    // At least two points a side, or the cell size below would divide by zero.
    const int res = std::max(resolution, 2);
    const Vec3 s = glm::abs(scale);
    b.heights.resize(size_t(res) * res);
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x)
            b.heights[size_t(z) * res + x] = sample(x, z) * s.y;
    auto [lo, hi] = std::minmax_element(b.heights.begin(), b.heights.end());
    // Flat ground would have no height range at all, so the top is kept at least 0.001 above the
    // bottom.
    float minH = *lo, maxH = std::max(*hi, *lo + 1e-3f);
    // Bullet reads the heights in place without copying them, so they are filled beforehand and
    // stay in b beside the shape.
    auto field = std::make_unique<btHeightfieldTerrainShape>(res, res, b.heights.data(), minH, maxH,
                                                             1, false);
    const float cellX = std::abs(size.x) * s.x / float(res - 1);
    const float cellZ = std::abs(size.z) * s.z / float(res - 1);
    // The heights already include the scale, hence 1 for y; the field itself has a spacing of one
    // unit between points.
    field->setLocalScaling(btVector3(cellX, 1, cellZ));
    field->buildAccelerator();
    // Bullet centres the field on its bounds; our frame starts at the (0, 0) corner.
    b.offset = Vec3(cellX * (res - 1) * 0.5f, (minH + maxH) * 0.5f, cellZ * (res - 1) * 0.5f);
    b.shape = std::move(field);
    return b;
}

void TerrainCollider::appendTriangles(const Vec3& scale, std::vector<Vec3>& verts,
                                      std::vector<int>& tris) const {
    const int res = std::max(resolution, 2);
    const Vec3 s = glm::abs(scale);
    const float cellX = std::abs(size.x) * s.x / float(res - 1);
    const float cellZ = std::abs(size.z) * s.z / float(res - 1);
    const int base = static_cast<int>(verts.size());
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x)
            verts.push_back({x * cellX, sample(x, z) * s.y, z * cellZ});
    for (int z = 0; z + 1 < res; ++z)
        for (int x = 0; x + 1 < res; ++x) {
            // Corner indices of one cell: at res 3 and base 0, the cell x = 1, z = 0 has a = 1, b
            // = 2, c = 4, d = 5, giving (1, 4, 2) and (2, 4, 5).
            int a = base + z * res + x, b = a + 1, c = a + res, d = c + 1;
            // Split along the b-c diagonal, both halves facing up.
            tris.insert(tris.end(), {a, c, b, b, c, d});
        }
}

} // namespace eng
