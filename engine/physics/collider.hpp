#pragma once
// Colliders: the shapes the physics world sees. A collider belongs to the nearest enabled
// rigid body on its object or an ancestor; without one it is static. Its layer is its
// object's layer. Disabled colliders and colliders on inactive objects take part in nothing.
//
// Shape fields (size, radius, centre, trigger flag) may change at run time. The world reads
// those of moving colliders at every fixed step, those of static ones when their transform
// changes or after fieldsChanged(); colliders are read whole when they are enabled.
#include "engine/core/reflect.hpp"
#include "engine/physics/geometry.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

class btCollisionShape;
class btStridingMeshInterface;

namespace eng {

class Rigidbody;
struct ColliderProxy;

/// Shape parameters after scaling; a change of key rebuilds the Bullet shape.
using ShapeKey = std::array<float, 8>;

/// A Bullet shape and the data it points into.
struct BuiltShape {
    BuiltShape();
    ~BuiltShape();
    BuiltShape(BuiltShape&&) noexcept;
    BuiltShape& operator=(BuiltShape&&) noexcept;

    std::unique_ptr<btStridingMeshInterface> mesh; // triangles of mesh shapes
    std::vector<float> heights;                    // samples of height fields
    std::unique_ptr<btCollisionShape> shape;
    Vec3 offset{0}; // where the Bullet shape's origin sits in the collider frame
};

class Collider : public Behaviour {
    ENG_COMPONENT(Collider)
public:
    bool isTrigger = false;
    /// Offset of the shape from the object's origin, in the object's local (scaled) frame.
    Vec3 center{0};
    /// What the navigation bake makes of this collider when it is static (NavArea).
    int navArea = NavWalkable;

    static void Reflect(ClassBuilder<Collider>& c) {
        c.field("isTrigger", &Collider::isTrigger)
            .field("center", &Collider::center)
            .field("navArea", &Collider::navArea);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The rigid body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// The object that receives this collider's events besides its own: the rigid body's.
    GameObject& bodyObject() const;
    /// The collider frame in world space: the object's pose moved by the scaled centre.
    Vec3 framePosition() const;
    virtual Quat frameRotation() const { return transform().rotation(); }
    /// True while the physics world holds this collider.
    bool registered() const { return proxy_ != nullptr; }
    /// Fields of moving colliders (on a rigid body, controllers) are read every fixed step;
    /// those of a static collider when it is enabled and when its transform changes. After
    /// editing a static collider's fields otherwise, call this.
    void fieldsChanged();

    virtual ShapeKey shapeKey(const Vec3& scale) const = 0;
    virtual BuiltShape buildShape(const Vec3& scale) const = 0;
    /// Surface triangles in the collider frame, scaled (front faces wind so that
    /// (b - a) × (c - a) points outwards).
    virtual void appendTriangles(const Vec3& scale, std::vector<Vec3>& verts,
                                 std::vector<int>& tris) const = 0;
    /// A character controller moves itself; it is never part of a rigid body.
    virtual bool isController() const { return false; }

protected:
    ColliderProxy* proxy() const { return proxy_; }

private:
    friend class PhysicsSystem;
    ColliderProxy* proxy_ = nullptr;
};

class BoxCollider : public Collider {
    ENG_COMPONENT(BoxCollider)
public:
    Vec3 size{1};

    static void Reflect(ClassBuilder<BoxCollider>& c) {
        c.base<Collider>().field("size", &BoxCollider::size);
    }
    ShapeKey shapeKey(const Vec3& scale) const override;
    BuiltShape buildShape(const Vec3& scale) const override;
    void appendTriangles(const Vec3& scale, std::vector<Vec3>& verts,
                         std::vector<int>& tris) const override;
};

class SphereCollider : public Collider {
    ENG_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;

    static void Reflect(ClassBuilder<SphereCollider>& c) {
        c.base<Collider>().field("radius", &SphereCollider::radius);
    }
    ShapeKey shapeKey(const Vec3& scale) const override;
    BuiltShape buildShape(const Vec3& scale) const override;
    void appendTriangles(const Vec3& scale, std::vector<Vec3>& verts,
                         std::vector<int>& tris) const override;
};

/// A capsule along the local axis `direction` (0 x, 1 y, 2 z); `height` includes both caps.
class CapsuleCollider : public Collider {
    ENG_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    static void Reflect(ClassBuilder<CapsuleCollider>& c) {
        c.base<Collider>()
            .field("radius", &CapsuleCollider::radius)
            .field("height", &CapsuleCollider::height)
            .field("direction", &CapsuleCollider::direction);
    }
    ShapeKey shapeKey(const Vec3& scale) const override;
    BuiltShape buildShape(const Vec3& scale) const override;
    void appendTriangles(const Vec3& scale, std::vector<Vec3>& verts,
                         std::vector<int>& tris) const override;
};

/// Triangles from data (`vertices`, three `triangles` indices each) or a named built-in:
/// "cube" (1 m, centred), "plane" (10 m × 10 m in x-z, facing up), "quad" (1 m × 1 m in
/// x-y, facing -z). Static and kinematic meshes are exact; a rigid body that moves with
/// physics needs `convex` (the hull of the vertices). Edits to the arrays take effect after
/// `meshChanged()`.
class MeshCollider : public Collider {
    ENG_COMPONENT(MeshCollider)
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    std::string builtin;
    bool convex = false;

    static void Reflect(ClassBuilder<MeshCollider>& c) {
        c.base<Collider>()
            .field("vertices", &MeshCollider::vertices)
            .field("triangles", &MeshCollider::triangles)
            .field("builtin", &MeshCollider::builtin)
            .field("convex", &MeshCollider::convex);
    }
    void meshChanged() {
        ++version_;
        fieldsChanged();
    }
    ShapeKey shapeKey(const Vec3& scale) const override;
    BuiltShape buildShape(const Vec3& scale) const override;
    void appendTriangles(const Vec3& scale, std::vector<Vec3>& verts,
                         std::vector<int>& tris) const override;

private:
    int version_ = 0;
};

/// A height field of resolution × resolution samples (row by row along z, each row along x)
/// spanning size.x by size.z from the collider frame's origin; sample values 0..1 are
/// scaled by size.y. Missing samples read 0. Edits take effect after `heightsChanged()`.
class TerrainCollider : public Collider {
    ENG_COMPONENT(TerrainCollider)
public:
    int resolution = 2;
    Vec3 size{100, 10, 100};
    std::vector<float> heights;

    static void Reflect(ClassBuilder<TerrainCollider>& c) {
        c.base<Collider>()
            .field("resolution", &TerrainCollider::resolution)
            .field("size", &TerrainCollider::size)
            .field("heights", &TerrainCollider::heights);
    }
    void heightsChanged() {
        ++version_;
        fieldsChanged();
    }
    /// Height in metres of sample (x, z) in the collider frame, before scaling.
    float sample(int x, int z) const;
    ShapeKey shapeKey(const Vec3& scale) const override;
    BuiltShape buildShape(const Vec3& scale) const override;
    void appendTriangles(const Vec3& scale, std::vector<Vec3>& verts,
                         std::vector<int>& tris) const override;

private:
    int version_ = 0;
};

} // namespace eng
