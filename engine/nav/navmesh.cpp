/*
 * Loads baked tiles into Detour and answers position, route and movement questions on them. create
 * adds the tiles and then numbers the islands, the groups of polygons joined by links; findRoute
 * compares these numbers to avoid a search that cannot succeed. A path takes two steps: findRoute
 * gives the polygons to cross, and corners turns them into the points to walk. The const methods
 * share query_, whose search nodes Detour overwrites, so two threads must not search one NavMesh
 * at once.
 */
#include "engine/nav/navmesh.hpp"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace eng {

static_assert(std::is_same_v<dtPolyRef, NavPolyRef>, "NavPolyRef must match Detour's refs");

namespace {
constexpr int MaxPathPolys = 8192;
// The largest node pool Detour's query accepts with its 16-bit node indices. A search that runs
// out of nodes ends in a partial path.
constexpr int MaxSearchNodes = 65535;
constexpr int MaxVisited = 32;
// What "the path reaches the target" tolerates between target and mesh.
constexpr float ReachHorizontal = 0.5f;
constexpr float ReachVertical = 2.f;

const float* fp(const Vec3& v) {
    return &v.x;
}
float* fp(Vec3& v) {
    return &v.x;
}

// Side distance and height are judged apart: an offset of (0.3, 1.5, 0.3) passes with 0.18 against
// 0.25, while (0.4, 0, 0.4) fails with 0.32.
bool reaches(const Vec3& onMesh, const Vec3& target) {
    const Vec3 d = onMesh - target;
    return d.x * d.x + d.z * d.z <= ReachHorizontal * ReachHorizontal &&
           std::abs(d.y) <= ReachVertical;
}
} // namespace

Result<std::unique_ptr<NavMesh>> NavMesh::create(NavMeshData data) {
    std::unique_ptr<NavMesh> m(new NavMesh());
    m->data_ = std::move(data);
    m->mesh_ = dtAllocNavMesh();
    m->query_ = dtAllocNavMeshQuery();
    if (!m->mesh_ || !m->query_) return Status::Error("navigation mesh: out of memory");
    dtNavMeshParams params{};
    const Vec3& o = m->data_.origin;
    params.orig[0] = o.x;
    params.orig[1] = o.y;
    params.orig[2] = o.z;
    params.tileWidth = params.tileHeight = m->data_.tileWorldSize;
    params.maxTiles = m->data_.maxTiles;
    params.maxPolys = m->data_.maxPolysPerTile;
    if (dtStatusFailed(m->mesh_->init(&params)))
        return Status::Error("navigation mesh: bad mesh parameters");
    for (auto& t : m->data_.tiles) {
        // Detour links tiles inside their bytes; the vectors stay put and own the memory.
        const dtStatus s =
            m->mesh_->addTile(t.bytes.data(), static_cast<int>(t.bytes.size()), 0, 0, nullptr);
        if (dtStatusFailed(s))
            return Status::Error("navigation mesh: tile " + std::to_string(t.x) + "," +
                                 std::to_string(t.z) + " was rejected");
    }
    if (dtStatusFailed(m->query_->init(m->mesh_, MaxSearchNodes)))
        return Status::Error("navigation mesh: query set-up failed");
    m->filter_ = std::make_unique<dtQueryFilter>();
    m->labelIslands();
    return m;
}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    // Tiles were added without DT_TILE_FREE_DATA: data_ frees their bytes.
    dtFreeNavMesh(mesh_);
}

int NavMesh::polyCount() const {
    int n = 0;
    const dtNavMesh& mesh = *mesh_;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) n += tile->header->polyCount;
    }
    return n;
}

NavPoint NavMesh::nearest(const Vec3& p, const Vec3& halfExtents) const {
    NavPoint out;
    Vec3 pt = p;
    if (dtStatusFailed(
            query_->findNearestPoly(fp(p), fp(halfExtents), filter_.get(), &out.poly, fp(pt))))
        return {};
    if (out.poly) out.position = pt;
    return out;
}

// The box search also covers corners beyond maxDistance: with 2, a point offset by (1.5, 0, 1.5)
// lies in the box but 2.12 away, and is refused. The negated test turns away NaN as well.
bool NavMesh::samplePosition(const Vec3& p, float maxDistance, Vec3& out) const {
    if (!(maxDistance > 0)) return false;
    const NavPoint n = nearest(p, Vec3(maxDistance));
    if (!n.valid() || glm::length(n.position - p) > maxDistance) return false;
    out = n.position;
    return true;
}

int NavMesh::denseIndex(NavPolyRef poly) const {
    unsigned salt = 0, tile = 0, index = 0;
    mesh_->decodePolyId(poly, salt, tile, index);
    return tile < tileBase_.size() ? tileBase_[tile] + static_cast<int>(index) : -1;
}

// Gives each tile slot a start in one flat array. Slots with 5, 0 and 4 polygons start at 0, 5 and
// 5, so polygon 2 of the third slot has index 7. It must run after all tiles are added, or island_
// has the wrong size.
void NavMesh::indexTiles() {
    const dtNavMesh& mesh = *mesh_;
    int total = 0;
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    tileBase_.assign(mesh.getMaxTiles(), 0);
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        tileBase_[i] = total;
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        total += tile->header->polyCount;
        const float* b0 = tile->header->bmin;
        const float* b1 = tile->header->bmax;
        lo = glm::min(lo, Vec3(b0[0], b0[1], b0[2]));
        hi = glm::max(hi, Vec3(b1[0], b1[1], b1[2]));
    }
    span_ = total ? std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}) : 0;
    island_.assign(total, -1);
}

// A polygon still at -1 starts a new island, and the flood labels everything it can reach before
// the loop goes on. The filter is not asked, so a polygon it shuts out still joins its neighbours.
void NavMesh::labelIslands() {
    indexTiles();
    const dtNavMesh& mesh = *mesh_;
    int next = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        const NavPolyRef base = mesh.getPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p)
            if (island_[tileBase_[i] + p] < 0)
                floodIsland(base | static_cast<NavPolyRef>(p), next++);
    }
}

// Polygons are labelled when pushed, not when popped, so none enters the stack twice. The explicit
// stack keeps a large island from exhausting the call stack.
void NavMesh::floodIsland(NavPolyRef start, int label) {
    island_[denseIndex(start)] = label;
    std::vector<NavPolyRef> stack{start};
    while (!stack.empty()) {
        const dtMeshTile* t = nullptr;
        const dtPoly* poly = nullptr;
        mesh_->getTileAndPolyByRefUnsafe(stack.back(), &t, &poly);
        stack.pop_back();
        for (unsigned l = poly->firstLink; l != DT_NULL_LINK; l = t->links[l].next) {
            const NavPolyRef n = t->links[l].ref;
            if (!n || island_[denseIndex(n)] >= 0) continue;
            island_[denseIndex(n)] = label;
            stack.push_back(n);
        }
    }
}

// The validity check comes first because denseIndex ignores the salt and would accept a stale ref.
int NavMesh::islandOf(NavPolyRef poly) const {
    if (!isValid(poly)) return -1;
    const int i = denseIndex(poly);
    return i >= 0 && i < static_cast<int>(island_.size()) ? island_[i] : -1;
}

namespace {
/// Keeps the polygon of one island nearest a point, over the batches a box query returns.
class NearestOnIsland : public dtPolyQuery {
public:
    NearestOnIsland(const NavMesh& mesh, const dtNavMeshQuery& query, const Vec3& p, int island)
        : mesh_(mesh), query_(query), p_(p), island_(island) {}
    // Detour may call this several times per query, and nearestOnIsland runs several queries with
    // one object, so best and distance carry over. Ties keep the first polygon found.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            if (mesh_.islandOf(refs[i]) != island_) continue;
            Vec3 pt;
            query_.closestPointOnPoly(refs[i], fp(p_), fp(pt), nullptr);
            const float d = glm::length(pt - p_);
            if (best.valid() && d >= distance) continue;
            best = {refs[i], pt};
            distance = d;
        }
    }
    NavPoint best;
    float distance = 0;

private:
    const NavMesh& mesh_;
    const dtNavMeshQuery& query_;
    Vec3 p_;
    int island_;
};
} // namespace

// The first hit need not be the nearest, because the search area is a box. With half extents of 4,
// a hit at (4, 0, 4) is 5.66 away, while a polygon 5 away along x lies outside; the second query,
// with half extents of 5.67, finds it.
NavPoint NavMesh::nearestOnIsland(const Vec3& p, int island) const {
    NearestOnIsland q(*this, *query_, p, island);
    // Every component of extents_ must be above zero, or the doubling never passes the limit.
    for (Vec3 ext = extents_;; ext *= 2.f) {
        query_->queryPolygons(fp(p), fp(ext), filter_.get(), &q);
        if (q.best.valid()) break;
        // The target lies near the mesh, so twice the mesh's extent reaches all of it.
        if (std::min({ext.x, ext.y, ext.z}) > 2 * span_) return {};
    }
    // A box that holds the sphere through the best point holds any nearer one.
    const Vec3 ext(q.distance + 0.01f);
    query_->queryPolygons(fp(p), fp(ext), filter_.get(), &q);
    return q.best;
}

// Tells whether p lies close to the mesh, not whether a route leads there; at is written either
// way.
bool NavMesh::reachable(const Vec3& p, NavPoint& at) const {
    at = nearest(p);
    return at.valid() && reaches(at.position, p);
}

bool NavMesh::isValid(NavPolyRef poly) const {
    return poly && mesh_->isValidPolyRef(poly);
}

PathStatus NavMesh::findRoute(const NavPoint& from, const Vec3& to, Route& out) const {
    out.polys.clear();
    out.status = PathStatus::Invalid;
    NavPoint end = nearest(to);
    if (!from.valid() || !end.valid()) return out.status;
    // A stale from.poly gives -1, a label no polygon carries, so nearestOnIsland finds nothing and
    // the route stays Invalid.
    const int island = islandOf(from.poly);
    const bool apart = islandOf(end.poly) != island;
    // No path joins the islands: head for the start island's point nearest the target
    // rather than letting the search flood the whole island.
    if (apart) end = nearestOnIsland(to, island);
    if (!end.valid()) return out.status;
    out.polys.resize(MaxPathPolys);
    int n = 0;
    const dtStatus s = query_->findPath(from.poly, end.poly, fp(from.position), fp(end.position),
                                        filter_.get(), out.polys.data(), &n, MaxPathPolys);
    out.polys.resize(dtStatusFailed(s) ? 0 : n);
    if (out.polys.empty()) return out.status;
    const bool reached = out.polys.back() == end.poly && !dtStatusDetail(s, DT_PARTIAL_RESULT);
    out.end = end.position;
    // The corridor stops short of the target, so the end moves onto its last polygon, where
    // corners can lead to it.
    if (!reached)
        query_->closestPointOnPoly(out.polys.back(), fp(end.position), fp(out.end), nullptr);
    // Complete also needs the target itself near the mesh: one lying 1 m off its edge gets a full
    // corridor but is still Partial.
    out.status =
        reached && !apart && reaches(end.position, to) ? PathStatus::Complete : PathStatus::Partial;
    return out.status;
}

void NavMesh::corners(const Vec3& from, const Vec3& to, const std::vector<NavPolyRef>& polys,
                      std::vector<Vec3>& out) const {
    out.clear();
    if (polys.empty()) return;
    // A straight path has at most one corner per portal, plus its two ends.
    out.resize(polys.size() + 2);
    int n = 0;
    // On failure n stays 0, and computePath takes the empty list as no path.
    query_->findStraightPath(fp(from), fp(to), polys.data(), static_cast<int>(polys.size()),
                             fp(out[0]), nullptr, nullptr, &n, static_cast<int>(out.size()));
    out.resize(n);
}

PathStatus NavMesh::computePath(const NavPoint& from, const Vec3& to, NavPath& out) const {
    out.clear();
    Route r;
    if (findRoute(from, to, r) == PathStatus::Invalid) return out.status;
    corners(from.position, r.end, r.polys, out.corners);
    if (out.corners.empty()) return out.status;
    out.status = r.status;
    return out.status;
}

// The lookup fails when the ref is bad or p is outside the polygon seen from above.
float NavMesh::heightAt(NavPolyRef poly, const Vec3& p, float fallback) const {
    float h = fallback;
    if (dtStatusFailed(query_->getPolyHeight(poly, fp(p), &h))) return fallback;
    return h;
}

NavPoint NavMesh::moveAlongSurface(const NavPoint& from, const Vec3& to,
                                   std::vector<NavPolyRef>& visited) const {
    visited.resize(MaxVisited);
    int n = 0;
    Vec3 result = from.position;
    if (dtStatusFailed(query_->moveAlongSurface(from.poly, fp(from.position), fp(to), filter_.get(),
                                                fp(result), visited.data(), &n, MaxVisited)) ||
        n == 0) {
        // With no move, visited holds just the old polygon, so NavCorridor::moveStart can still
        // find its place.
        visited.assign(1, from.poly);
        return from;
    }
    visited.resize(n);
    // Detour does not put the moved point at the surface height, so it is looked up in the last
    // polygon.
    result.y = heightAt(visited.back(), result, result.y);
    return {visited.back(), result};
}

std::vector<Vec3> NavMesh::debugTriangles() const {
    std::vector<Vec3> out;
    const dtNavMesh& mesh = *mesh_;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[p];
            // Indices below vertCount are the polygon's own corners, the rest its extra detail
            // points. With 4 corners and vertBase 10, index 5 reads detail point 11.
            auto vertex = [&](unsigned char k) {
                const float* v = k < poly.vertCount
                                     ? &tile->verts[poly.verts[k] * 3]
                                     : &tile->detailVerts[(pd.vertBase + k - poly.vertCount) * 3];
                return Vec3{v[0], v[1], v[2]};
            };
            for (int t = 0; t < pd.triCount; ++t) {
                const unsigned char* tri = &tile->detailTris[(pd.triBase + t) * 4];
                Vec3 a = vertex(tri[0]), b = vertex(tri[1]), c = vertex(tri[2]);
                // Swapping two corners turns a triangle that faces down, so no normal in the
                // result points below the horizontal.
                if (glm::cross(b - a, c - a).y < 0) std::swap(b, c);
                out.insert(out.end(), {a, b, c});
            }
        }
    }
    return out;
}

} // namespace eng
