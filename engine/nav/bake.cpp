/*
 * Bakes a triangle soup into Detour navigation tiles with Recast. bakeNavMesh() checks its input,
 * lays a tile grid over the geometry, sorts the triangles into the tiles they may touch and lets
 * several threads bake tiles independently, each with its own TileBaker; packMesh() then gathers
 * the results. Grid, bins and settings are shared read-only and each tile has its own output slot,
 * so just the error needs a lock. Tiles are numbered z * tilesX + x throughout. A tile without
 * bytes has no walkable polygon and is not a failure.
 */
#include "engine/nav/bake.hpp"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

namespace {

// Detour's filters reject a polygon that has none of their include bits, so one left at 0 is
// closed to paths.
constexpr unsigned short WalkableFlag = 1;
constexpr int MaxRefBits = 22; // 32-bit polygon refs keep at least 10 bits of salt

struct RcFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T> using RcPtr = std::unique_ptr<T, RcFree>;

/// Keeps Recast's first error so the bake can report it.
class BakeContext : public rcContext {
public:
    BakeContext() : rcContext(true) { enableTimer(false); }
    const std::string& error() const { return error_; }

protected:
    // Later errors are often consequences of the first, so they are dropped. Each TileBaker has
    // its own context, so threads do not share this string.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && error_.empty()) error_.assign(msg, len);
    }

private:
    std::string error_;
};

/// Cells of neighbour geometry around each tile, so erosion at tile edges matches.
int borderCells(const NavMeshSettings& s) {
    // A radius of 0.5 with cells of 0.2 gives ceil(2.5) + 3 = 6. TileBaker subtracts the same 3 to
    // get the erosion radius, so the two must change together.
    return static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3;
}

int ilog2Ceil(int v) {
    int bits = 0;
    while ((1 << bits) < v)
        ++bits;
    return bits;
}

/// The voxel grid over the geometry, cut into tiles.
struct TileGrid {
    Vec3 bmin{0}, bmax{0};
    int tilesX = 0, tilesZ = 0;
    float tileWorld = 0;
    // makeGrid() leaves this at 0; bakeNavMesh() sets it before binning, or tiles would lack their
    // neighbours' geometry.
    float border = 0; // metres of neighbour geometry each tile rasterises

    Vec3 tileMin(int tx, int tz) const {
        return {bmin.x + tx * tileWorld, bmin.y, bmin.z + tz * tileWorld};
    }
};

/// The triangles that overlap each tile (with its border), as flat index lists.
struct TileBins {
    // Holds three vertex indices per triangle, where areas holds one entry per triangle. A
    // triangle near a tile edge is listed in several bins.
    std::vector<std::vector<int>> tris;
    std::vector<std::vector<uint8_t>> areas;
};

// Takes one tile at a time through voxels, regions, contours, polygons and Detour data. The
// constructor converts the settings into Recast's units once, and bake() adds the tile's bounds to
// a copy. It keeps references, so geometry, settings, grid and bins must outlive it, and threads
// must not share one because ctx_ records errors.
class TileBaker {
public:
    TileBaker(const NavGeometry& g, const NavMeshSettings& s, const TileGrid& grid,
              const TileBins& bins)
        : geom_(g), s_(s), grid_(grid), bins_(bins) {
        cfg_ = {};
        cfg_.cs = s.cellSize;
        cfg_.ch = s.cellHeight;
        cfg_.walkableSlopeAngle = s.agentSlope;
        // Rounded toward the stricter side: height up, climb down. With cells 0.3 high, an agent
        // of height 2 needs 7 free cells, and a climb of 0.4 allows a step of 1 cell.
        cfg_.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
        cfg_.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
        cfg_.walkableRadius = borderCells(s) - 3;
        cfg_.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
        cfg_.maxSimplificationError = s.maxEdgeError;
        cfg_.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
        cfg_.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
        cfg_.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
        cfg_.tileSize = s.tileSize;
        cfg_.borderSize = borderCells(s);
        cfg_.width = cfg_.height = s.tileSize + cfg_.borderSize * 2;
        // The setting is given in cells. Recast takes 0 as no extra height samples, and a spacing
        // under 0.9 cells is turned into that.
        cfg_.detailSampleDist =
            s.detailSampleDistance < 0.9f ? 0 : s.cellSize * s.detailSampleDistance;
        cfg_.detailSampleMaxError = s.cellHeight * s.detailMaxError;
    }

    /// Builds one tile; empty bytes when it has no walkable polygon.
    Status bake(int tx, int tz, std::vector<uint8_t>& out) {
        out.clear();
        const int bin = tz * grid_.tilesX + tx;
        if (bins_.tris[bin].empty()) return Status::Ok();
        rcConfig cfg = cfg_;
        // The sides reach into the neighbours by the border, while all tiles share the full height
        // range, so heights are counted from the same base.
        const Vec3 lo = grid_.tileMin(tx, tz);
        const float pad = cfg.borderSize * cfg.cs;
        const float lo3[3] = {lo.x - pad, grid_.bmin.y, lo.z - pad};
        const float hi3[3] = {lo.x + grid_.tileWorld + pad, grid_.bmax.y,
                              lo.z + grid_.tileWorld + pad};
        rcVcopy(cfg.bmin, lo3);
        rcVcopy(cfg.bmax, hi3);

        RcPtr<rcCompactHeightfield> chf = voxelise(cfg, bin);
        if (!chf) return failure("voxels", tx, tz);
        if (chf->spanCount == 0) return Status::Ok();
        RcPtr<rcPolyMesh> pmesh;
        RcPtr<rcPolyMeshDetail> dmesh;
        if (!polygonise(cfg, *chf, pmesh, dmesh)) return failure("polygons", tx, tz);
        // Must come before pack(): without contours, polygonise() succeeds but leaves dmesh null,
        // and the call below dereferences it.
        if (pmesh->npolys == 0) return Status::Ok();
        return pack(cfg, tx, tz, *pmesh, *dmesh, out) ? Status::Ok() : failure("tile data", tx, tz);
    }

private:
    Status failure(const char* stage, int tx, int tz) const {
        return Status::Error("navigation bake failed (" + std::string(stage) + ") in tile " +
                             std::to_string(tx) + "," + std::to_string(tz) +
                             (ctx_.error().empty() ? "" : ": " + ctx_.error()));
    }

    RcPtr<rcCompactHeightfield> voxelise(const rcConfig& cfg, int bin) {
        RcPtr<rcHeightfield> hf(rcAllocHeightfield());
        if (!hf || !rcCreateHeightfield(&ctx_, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                        cfg.cs, cfg.ch))
            return nullptr;
        const auto& tris = bins_.tris[bin];
        // The vertices are handed over as one float array, which relies on Vec3 being three packed
        // floats.
        const float* verts = &geom_.verts[0].x;
        // Triangles marked unwalkable are rasterised as well, so they still block the space they
        // fill. The last argument lets a walkable mark win where the tops of merged spans lie
        // within the climb height.
        if (!rcRasterizeTriangles(&ctx_, verts, static_cast<int>(geom_.verts.size()), tris.data(),
                                  bins_.areas[bin].data(), static_cast<int>(tris.size() / 3), *hf,
                                  cfg.walkableClimb))
            return nullptr;
        // The order matters: this filter marks low obstacles walkable where an agent can step onto
        // them, and would override the ledge filter if it ran after it.
        rcFilterLowHangingWalkableObstacles(&ctx_, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx_, cfg.walkableHeight, *hf);
        RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
        if (!chf ||
            !rcBuildCompactHeightfield(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
            return nullptr;
        // Shrinks the walkable area by the agent's radius, so a path for its centre keeps the body
        // clear of walls.
        if (!rcErodeWalkableArea(&ctx_, cfg.walkableRadius, *chf)) return nullptr;
        return chf;
    }

    bool partition(const rcConfig& cfg, rcCompactHeightfield& chf) {
        switch (s_.partition) {
        case NavPartition::Layers:
            return rcBuildLayerRegions(&ctx_, chf, cfg.borderSize, cfg.minRegionArea);
        case NavPartition::Monotone:
            return rcBuildRegionsMonotone(&ctx_, chf, cfg.borderSize, cfg.minRegionArea,
                                          cfg.mergeRegionArea);
        // Of the three methods, watershed alone needs the distance field, which must exist before
        // rcBuildRegions() runs.
        case NavPartition::Watershed:
            break;
        }
        return rcBuildDistanceField(&ctx_, chf) &&
               rcBuildRegions(&ctx_, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
    }

    bool polygonise(const rcConfig& cfg, rcCompactHeightfield& chf, RcPtr<rcPolyMesh>& pmesh,
                    RcPtr<rcPolyMeshDetail>& dmesh) {
        if (!partition(cfg, chf)) return false;
        RcPtr<rcContourSet> cset(rcAllocContourSet());
        if (!cset ||
            !rcBuildContours(&ctx_, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
            return false;
        pmesh.reset(rcAllocPolyMesh());
        if (!pmesh) return false;
        if (cset->nconts == 0) return true; // npolys stays 0
        if (!rcBuildPolyMesh(&ctx_, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
        dmesh.reset(rcAllocPolyMeshDetail());
        return dmesh && rcBuildPolyMeshDetail(&ctx_, *pmesh, chf, cfg.detailSampleDist,
                                              cfg.detailSampleMaxError, *dmesh);
    }

    bool pack(const rcConfig& cfg, int tx, int tz, rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh,
              std::vector<uint8_t>& out) const {
        for (int i = 0; i < pmesh.npolys; ++i)
            pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? WalkableFlag : 0;
        dtNavMeshCreateParams p;
        std::memset(&p, 0, sizeof(p));
        p.verts = pmesh.verts;
        p.vertCount = pmesh.nverts;
        p.polys = pmesh.polys;
        p.polyAreas = pmesh.areas;
        p.polyFlags = pmesh.flags;
        p.polyCount = pmesh.npolys;
        p.nvp = pmesh.nvp;
        p.detailMeshes = dmesh.meshes;
        p.detailVertsCount = dmesh.nverts;
        p.detailTris = dmesh.tris;
        p.detailTriCount = dmesh.ntris;
        // These three are in world units, unlike the cell counts in cfg.
        p.walkableHeight = s_.agentHeight;
        p.walkableRadius = s_.agentRadius;
        p.walkableClimb = s_.agentClimb;
        p.tileX = tx;
        p.tileY = tz;
        // Span tops lie one cell above the surface they were rasterised from; lowering the
        // tile by a cell puts a floor that lies on a cell boundary exactly at its height.
        rcVcopy(p.bmin, pmesh.bmin);
        rcVcopy(p.bmax, pmesh.bmax);
        p.bmin[1] -= cfg.ch;
        // Polygon vertices are stored relative to bmin and move with it, but detail vertices are
        // absolute and need their own shift. The copy must live until dtCreateNavMeshData() has
        // read it.
        std::vector<float> detailVerts(dmesh.verts, dmesh.verts + dmesh.nverts * 3);
        for (int i = 0; i < dmesh.nverts; ++i)
            detailVerts[i * 3 + 1] -= cfg.ch;
        p.detailVerts = detailVerts.data();
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        // This call takes no context, so a failure here, for instance from too many vertices for
        // 16-bit indices, adds no Recast message.
        if (!dtCreateNavMeshData(&p, &data, &size)) return false;
        out.assign(data, data + size);
        dtFree(data);
        return true;
    }

    const NavGeometry& geom_;
    const NavMeshSettings& s_;
    const TileGrid& grid_;
    const TileBins& bins_;
    rcConfig cfg_;
    BakeContext ctx_;
};

TileGrid makeGrid(const NavGeometry& g, const NavMeshSettings& s) {
    TileGrid grid;
    // Needs at least one triangle. The bounds come from indexed vertices, so stray unused ones do
    // not enlarge the grid.
    grid.bmin = grid.bmax = g.verts[g.tris[0]];
    for (int i : g.tris) {
        grid.bmin = glm::min(grid.bmin, g.verts[i]);
        grid.bmax = glm::max(grid.bmax, g.verts[i]);
    }
    // Headroom above the highest surface so its spans get a clearance.
    grid.bmax.y += s.agentHeight;
    grid.tileWorld = s.tileSize * s.cellSize;
    const float w = grid.bmax.x - grid.bmin.x, d = grid.bmax.z - grid.bmin.z;
    // 128 cells of 0.25 make tiles 32 wide, so a width of 70 needs ceil(2.19) = 3. The minimum of
    // 1 covers geometry with no extent on an axis, such as a single straight wall.
    grid.tilesX = std::max(1, static_cast<int>(std::ceil(w / grid.tileWorld)));
    grid.tilesZ = std::max(1, static_cast<int>(std::ceil(d / grid.tileWorld)));
    return grid;
}

uint8_t triangleArea(const NavGeometry& g, size_t t, float minUp) {
    if (!g.areas.empty() && g.areas[t] == 0) return RC_NULL_AREA;
    const Vec3& a = g.verts[g.tris[t * 3]];
    // Slope is judged by the upward share of the normal: a limit of 45 degrees needs about 0.707.
    // abs() makes the winding irrelevant, and a degenerate triangle, whose normal has no length,
    // becomes unwalkable instead of causing a division by zero.
    const Vec3 n = glm::cross(g.verts[g.tris[t * 3 + 1]] - a, g.verts[g.tris[t * 3 + 2]] - a);
    const float len = glm::length(n);
    return len > 0 && std::abs(n.y) / len >= minUp ? RC_WALKABLE_AREA : RC_NULL_AREA;
}

TileBins binTriangles(const NavGeometry& g, const NavMeshSettings& s, const TileGrid& grid) {
    TileBins bins;
    bins.tris.resize(static_cast<size_t>(grid.tilesX) * grid.tilesZ);
    bins.areas.resize(bins.tris.size());
    const float minUp = std::cos(s.agentSlope * math::Deg2Rad);
    for (size_t t = 0; t < g.triangleCount(); ++t) {
        const int* idx = &g.tris[t * 3];
        Vec3 lo = g.verts[idx[0]], hi = lo;
        for (int k = 1; k < 3; ++k) {
            lo = glm::min(lo, g.verts[idx[k]]);
            hi = glm::max(hi, g.verts[idx[k]]);
        }
        auto cell = [&](float v, float origin, int count) {
            return std::clamp(static_cast<int>(std::floor((v - origin) / grid.tileWorld)), 0,
                              count - 1);
        };
        // With tiles 32 wide from 0 and a border of 1.5, a triangle from x = 33 to 40 lies in tile
        // 1, but 33 - 1.5 = 31.5 puts it in tile 0 too. The test uses bounding boxes, so a bin can
        // hold triangles that miss its tile.
        const int x0 = cell(lo.x - grid.border, grid.bmin.x, grid.tilesX);
        const int x1 = cell(hi.x + grid.border, grid.bmin.x, grid.tilesX);
        const int z0 = cell(lo.z - grid.border, grid.bmin.z, grid.tilesZ);
        const int z1 = cell(hi.z + grid.border, grid.bmin.z, grid.tilesZ);
        const uint8_t area = triangleArea(g, t, minUp);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const size_t b = static_cast<size_t>(z) * grid.tilesX + x;
                bins.tris[b].insert(bins.tris[b].end(), idx, idx + 3);
                bins.areas[b].push_back(area);
            }
    }
    return bins;
}

/// Runs `work(tileIndex)` for every tile on `threads` workers; keeps the first error.
Status forEachTileParallel(int tileCount, int threads,
                           const std::function<Status(TileBaker&, int)>& work,
                           const std::function<std::unique_ptr<TileBaker>()>& makeBaker) {
    std::atomic<int> next{0};
    std::mutex errorMutex;
    Status error;
    auto worker = [&] {
        auto baker = makeBaker();
        // The atomic counter gives each index to one worker, so threads with quick tiles simply
        // take more of them.
        for (int i = next++; i < tileCount; i = next++) {
            Status s = work(*baker, i);
            if (s) continue;
            std::lock_guard lock(errorMutex);
            if (error.ok()) error = s;
            // Stops handing out tiles; those already started still finish. The error kept is the
            // first one recorded, not the one with the lowest tile index.
            next = tileCount;
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too; with one thread, no other is created.
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (auto& th : pool)
        th.join();
    return error;
}

/// The baked tiles as a mesh; an error when their count and size overflow the refs.
Result<NavMeshData> packMesh(const TileGrid& grid, const NavMeshSettings& settings,
                             std::vector<std::vector<uint8_t>>& tiles) {
    NavMeshData out;
    out.settings = settings;
    out.origin = grid.bmin;
    out.tileWorldSize = grid.tileWorld;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i].empty()) continue;
        const auto* header = reinterpret_cast<const dtMeshHeader*>(tiles[i].data());
        out.maxPolysPerTile = std::max(out.maxPolysPerTile, header->polyCount);
        const int x = static_cast<int>(i) % grid.tilesX, z = static_cast<int>(i) / grid.tilesX;
        out.tiles.push_back({x, z, std::move(tiles[i])});
    }
    out.maxTiles = std::max<int>(1, static_cast<int>(out.tiles.size()));
    // 1000 tiles take 10 bits and 4096 polygons take 12, which just fits in 22; one polygon more
    // needs 13 bits and fails.
    if (ilog2Ceil(out.maxTiles) + ilog2Ceil(out.maxPolysPerTile) > MaxRefBits)
        return Status::Error("navigation bake: " + std::to_string(out.tiles.size()) +
                             " tiles of up to " + std::to_string(out.maxPolysPerTile) +
                             " polygons exceed the mesh's limit; raise tileSize or cellSize");
    return out;
}

} // namespace

Status validateNavSettings(const NavMeshSettings& s) {
    auto bad = [](const char* field, const char* rule) {
        return Status::Error(std::string("navigation settings: ") + field + " " + rule);
    };
    // The comparisons are negated so that NaN fails them too. Cell sizes go first, since the
    // height check and the bake's divisions build on them.
    if (!(s.cellSize > 0)) return bad("cellSize", "must be > 0");
    if (!(s.cellHeight > 0)) return bad("cellHeight", "must be > 0");
    if (!(s.agentRadius >= 0)) return bad("agentRadius", "must be >= 0");
    if (!(s.agentHeight >= s.cellHeight * 3))
        return bad("agentHeight", "must be >= 3 cell heights");
    if (!(s.agentClimb >= 0)) return bad("agentClimb", "must be >= 0");
    if (!(s.agentSlope >= 0 && s.agentSlope < 90)) return bad("agentSlope", "must be in [0, 90)");
    if (s.tileSize < 16 || s.tileSize > 1024) return bad("tileSize", "must be in [16, 1024]");
    if (!(s.minRegionArea >= 0) || !(s.mergeRegionArea >= 0))
        return bad("region areas", "must be >= 0");
    if (!(s.maxEdgeLength >= 0) || !(s.maxEdgeError >= 0))
        return bad("edge limits", "must be >= 0");
    if (!(s.detailSampleDistance >= 0) || !(s.detailMaxError >= 0))
        return bad("detail settings", "must be >= 0");
    if (s.partition != NavPartition::Watershed && s.partition != NavPartition::Layers &&
        s.partition != NavPartition::Monotone)
        return bad("partition", "is unknown");
    return Status::Ok();
}

Result<NavMeshData> bakeNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings,
                                int threads) {
    if (Status s = validateNavSettings(settings); !s) return s;
    if (!geometry.valid()) return Status::Error("navigation bake: malformed triangle soup");
    if (geometry.empty()) return Status::Error("navigation bake: no triangles to bake");

    TileGrid grid = makeGrid(geometry, settings);
    grid.border = borderCells(settings) * settings.cellSize;
    const TileBins bins = binTriangles(geometry, settings, grid);

    const int tileCount = grid.tilesX * grid.tilesZ;
    std::vector<std::vector<uint8_t>> tiles(tileCount);
    // hardware_concurrency() may return 0 when the count is unknown. Threads beyond the number of
    // tiles would find no work, hence the cap below.
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min(threads, tileCount);
    Status s = forEachTileParallel(
        tileCount, threads,
        [&](TileBaker& b, int i) { return b.bake(i % grid.tilesX, i / grid.tilesX, tiles[i]); },
        [&] { return std::make_unique<TileBaker>(geometry, settings, grid, bins); });
    if (!s) return s;

    return packMesh(grid, settings, tiles);
}

} // namespace eng
