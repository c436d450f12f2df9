#pragma once
// Plain data of the navigation service: bake input and settings, mesh points and paths.
#include "engine/core/math.hpp"

#include <cstdint>
#include <limits>
#include <vector>

namespace eng {

/// How the walkable voxels are cut into regions before they become polygons. Watershed
/// gives the best shaped polygons and is the slowest; layers are faster and nearly as good
/// on tiles; monotone is the fastest and makes long thin polygons.
enum class NavPartition { Watershed = 0, Layers = 1, Monotone = 2 };

/// Agent and voxel settings of a bake. Lengths in metres, angles in degrees. Every field
/// enters the cache key, so two bakes that differ in any of them never share a mesh.
struct NavMeshSettings {
    float agentRadius = 0.5f;         // walkable area is shrunk by this much away from walls
    float agentHeight = 2.0f;         // clearance needed under ceilings
    float agentClimb = 0.4f;          // highest step walked up or down
    float agentSlope = 45.f;          // steepest walkable slope
    float cellSize = 0.25f;           // horizontal voxel size
    float cellHeight = 0.125f;        // vertical voxel size
    int tileSize = 256;               // tile edge in cells; tiles bake in parallel, and larger
                                      // ones make fewer, larger polygons and faster searches
    float minRegionArea = 2.f;        // m²: smaller isolated patches are dropped
    float mergeRegionArea = 20.f;     // m²: smaller patches merge into neighbours
    float maxEdgeLength = 12.f;       // longest polygon border edge
    float maxEdgeError = 1.3f;        // cells a simplified border may stray from the voxels
    float detailSampleDistance = 6.f; // cells between height samples (0: polygon heights only)
    float detailMaxError = 1.f;       // cell heights the detail surface may stray
    NavPartition partition = NavPartition::Layers; // bakes at scene load: the fast good one
};

/// World-space triangle soup for a bake. `areas` holds one entry per triangle: 0 marks an
/// obstacle (rasterised, never walkable), anything else walkable where the slope allows;
/// an empty `areas` makes every triangle walkable. Winding does not matter.
struct NavGeometry {
    std::vector<Vec3> verts;
    std::vector<int> tris; // three vertex indices per triangle
    std::vector<uint8_t> areas;

    size_t triangleCount() const { return tris.size() / 3; }
    bool empty() const { return tris.empty(); }
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool walkable = true);
    /// A horizontal rectangle spanning `min` to `max` in x and z, at height min.y.
    void addQuad(const Vec3& min, const Vec3& max, bool walkable = true);
    /// An axis-aligned box, all six faces.
    void addBox(const Vec3& center, const Vec3& size, bool walkable = true);
    /// Appends another soup, with its areas (all walkable when it has none).
    void append(const NavGeometry& other);
    /// Indices in range and one area per triangle (or none).
    bool valid() const;
};

/// Handle of a mesh polygon (0 = none). Stable while the mesh lives.
using NavPolyRef = uint32_t;

/// A point on the mesh and the polygon under it.
struct NavPoint {
    NavPolyRef poly = 0;
    Vec3 position{0};
    bool valid() const { return poly != 0; }
};

/// Complete: the path reaches the polygon nearest the target, and that polygon's nearest
/// point lies within 0.5 m horizontally and 2 m vertically of the target. Partial: it ends
/// elsewhere (on the reachable polygon the search found nearest the target). Invalid: no
/// start or end polygon.
enum class PathStatus { Complete, Partial, Invalid };
const char* pathStatusName(PathStatus s);

struct NavPath {
    PathStatus status = PathStatus::Invalid;
    std::vector<Vec3> corners; // start, each turn, end; empty when invalid

    void clear() {
        status = PathStatus::Invalid;
        corners.clear();
    }
    /// Sum of the straight legs between corners; +inf when there are none.
    float length() const;
};

/// Length of a polyline; +inf for fewer than one point.
float polylineLength(const std::vector<Vec3>& points);

constexpr float NavInfinity = std::numeric_limits<float>::infinity();

} // namespace eng
