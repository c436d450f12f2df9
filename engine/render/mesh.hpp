#pragma once
// Triangle meshes for greybox geometry, the built-in shapes and a library of named meshes.
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the surface.
#include "engine/core/math.hpp"
#include "engine/render/bounds.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng::render {

struct Mesh;
using MeshPtr = std::shared_ptr<const Mesh>;

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals; // one per position, unit length
    std::vector<uint32_t> indices;
    Aabb bounds = Aabb::empty();
    /// Unique per mesh built; renderers key their GPU copies on it.
    uint64_t id = 0;

    /// Coarser versions, finest first: each serves while the bounding sphere covers less
    /// than `coverage` of half the view's height.
    struct Lod {
        float coverage;
        MeshPtr mesh;
    };
    std::vector<Lod> lods;

    /// Computes bounds and assigns a fresh id; call once the arrays are filled.
    void finish();
    size_t triangleCount() const { return indices.size() / 3; }
    /// The version to draw at this on-screen coverage.
    const Mesh& forCoverage(float coverage) const;
};

namespace shapes {
// Sizes follow the usual greybox conventions: each shape is centred on its origin.
Mesh box(const Vec3& size = Vec3(1));
Mesh sphere(float radius = 0.5f, int segments = 24, int rings = 16);
/// Along Y; `height` includes both caps.
Mesh capsule(float radius = 0.5f, float height = 2.f, int segments = 24, int capRings = 8);
Mesh cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
/// On XZ facing +Y, `size` by `size`, split into `cells` x `cells` squares.
Mesh plane(float size = 10.f, int cells = 10);
/// A grid of `columns` x `rows` heights (row-major, rows along Z) spaced `cell` apart,
/// starting at the origin and running towards +X and +Z.
Mesh heightField(const std::vector<float>& heights, int columns, int rows, float cell);
/// A prism: `outline` is a simple polygon on XZ (either winding), raised from y 0 to `height`.
Mesh extrude(const std::vector<Vec2>& outline, float height);
} // namespace shapes

/// Named meshes: the built-in shapes ("box", "sphere", "capsule", "cylinder", "plane",
/// "quad") and any a scene or component adds. Lookups of unknown names return null.
class MeshLibrary {
public:
    MeshPtr find(const std::string& name) const;
    void add(const std::string& name, MeshPtr mesh);
    static MeshLibrary& shared();

private:
    std::vector<std::pair<std::string, MeshPtr>> custom_;
};

} // namespace eng::render
