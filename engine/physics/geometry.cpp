/*
 * Turns colliders into world-space triangles, appended to arrays the caller owns.
 * collectStaticGeometry walks the scene, keeps the colliders bakesAsStatic accepts and passes them
 * to appendColliderTriangles, whose count sizes the matching run of area entries.
 */
#include "engine/physics/geometry.hpp"

#include "engine/core/scene.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace eng {

size_t appendColliderTriangles(const Collider& collider, std::vector<Vec3>& verts,
                               std::vector<int>& tris) {
    const size_t firstVert = verts.size(), firstTri = tris.size();
    collider.appendTriangles(collider.transform().lossyScale(), verts, tris);
    const Vec3 origin = collider.framePosition();
    const Quat rot = collider.frameRotation();
    // Only the vertices just added are still in the collider frame; earlier ones must stay put.
    // Scale is already applied to the new ones.
    for (size_t i = firstVert; i < verts.size(); ++i)
        verts[i] = origin + rot * verts[i];
    return (tris.size() - firstTri) / 3;
}

namespace {

bool bakesAsStatic(const Collider& c, uint32_t layerMask) {
    if (!c.isActiveAndEnabled() || c.isTrigger || c.isController() || c.navArea == NavIgnore)
        return false;
    const int layer = c.gameObject().layer();
    // A layer outside 0 to 31 skips the mask test, since the shift would be undefined. Mask 5 lets
    // layers 0 and 2 through.
    if (layer >= 0 && layer <= 31 && !((layerMask >> layer) & 1u)) return false;
    const Rigidbody* rb = c.attachedRigidbody();
    return !rb || rb->isKinematic;
}

} // namespace

void collectStaticGeometry(Scene& scene, uint32_t layerMask, std::vector<Vec3>& verts,
                           std::vector<int>& tris, std::vector<uint8_t>* areas) {
    for (GameObject* obj : scene.allObjects()) {
        if (!obj->activeInHierarchy()) continue;
        for (const auto& component : obj->components()) {
            // Read in place: a large scene has thousands of objects, most without a collider.
            const auto* c = dynamic_cast<const Collider*>(component.get());
            if (!c || !bakesAsStatic(*c, layerMask)) continue;
            size_t added = appendColliderTriangles(*c, verts, tris);
            // NavIgnore was refused earlier, so whatever is not an obstacle becomes 1.
            if (areas) areas->insert(areas->end(), added, c->navArea == NavObstacle ? 0 : 1);
        }
    }
}

} // namespace eng
