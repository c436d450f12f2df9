#pragma once
// A loaded navigation mesh and its queries: nearest point, paths with their status and
// corners, movement along the surface, and the surface as triangles for debug drawing.
// Queries run on the calling thread; one mesh is not meant to be queried from two threads.
//
// A target on another island (a part of the mesh that no path joins) gives a partial path at
// once, to the point of the start's island nearest the target; otherwise a partial path ends
// on the reached polygon that the search rated closest to the target.
// Limits: a path crosses at most 8192 polygons and searches at most 65535 of them; a longer
// one is reported partial.
#include "engine/core/status.hpp"
#include "engine/nav/bake.hpp"
#include "engine/nav/types.hpp"

#include <memory>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace eng {

class NavMesh {
public:
    /// Loads baked tiles. Errors: tile data that Detour rejects (wrong version, corrupt).
    static Result<std::unique_ptr<NavMesh>> create(NavMeshData data);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavMeshSettings& settings() const { return data_.settings; }
    int tileCount() const { return static_cast<int>(data_.tiles.size()); }
    int polyCount() const;

    /// Half-extents of the box searched around a point for the nearest polygon
    /// (default 2 m across, 3 m up and down).
    Vec3 searchExtents() const { return extents_; }
    void setSearchExtents(const Vec3& e) { extents_ = e; }

    /// The mesh point nearest `p` inside the search box; invalid when there is none.
    NavPoint nearest(const Vec3& p) const { return nearest(p, extents_); }
    NavPoint nearest(const Vec3& p, const Vec3& halfExtents) const;
    /// The mesh point nearest `p` within `maxDistance`; false when there is none.
    bool samplePosition(const Vec3& p, float maxDistance, Vec3& out) const;
    bool isValid(NavPolyRef poly) const;
    /// The mesh point nearest `p` (in `at`) is close enough to count as reaching `p`: within
    /// 0.5 m across and 2 m up or down, the test a complete path's end must pass.
    bool reachable(const Vec3& p, NavPoint& at) const;

    /// Path between the mesh points nearest `from` and `to`; corners start and end it.
    PathStatus computePath(const Vec3& from, const Vec3& to, NavPath& out) const {
        return computePath(nearest(from), to, out);
    }
    PathStatus computePath(const NavPoint& from, const Vec3& to, NavPath& out) const;

    /// A polygon corridor from a mesh point toward a target, and where it ends.
    struct Route {
        PathStatus status = PathStatus::Invalid;
        std::vector<NavPolyRef> polys;
        Vec3 end{0}; // the target on the mesh, or the nearest point of the last polygon
    };
    PathStatus findRoute(const NavPoint& from, const Vec3& to, Route& out) const;
    /// The straight path through a corridor (start, turns, end).
    void corners(const Vec3& from, const Vec3& to, const std::vector<NavPolyRef>& polys,
                 std::vector<Vec3>& out) const;
    /// Slides from `from` toward `to` on the surface; `visited` gets the polygons crossed,
    /// from the start's to the result's.
    NavPoint moveAlongSurface(const NavPoint& from, const Vec3& to,
                              std::vector<NavPolyRef>& visited) const;

    /// The surface as a triangle list, three points a triangle, cross(b - a, c - a) up.
    std::vector<Vec3> debugTriangles() const;

    /// Parts of the mesh that no path joins get different numbers (-1: no polygon).
    int islandOf(NavPolyRef poly) const;
    /// The point of island `island` nearest `p`, searched in growing boxes.
    NavPoint nearestOnIsland(const Vec3& p, int island) const;

private:
    NavMesh() = default;
    float heightAt(NavPolyRef poly, const Vec3& p, float fallback) const;
    int denseIndex(NavPolyRef poly) const;
    void indexTiles();
    void labelIslands();
    void floodIsland(NavPolyRef start, int label);

    NavMeshData data_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    Vec3 extents_{2, 3, 2};
    std::vector<int> tileBase_; // dense index of each tile slot's first polygon
    std::vector<int> island_;   // by dense index
    float span_ = 0;            // largest extent of the mesh's bounds
};

} // namespace eng
