#pragma once
// Bakes a tiled navigation mesh from a triangle soup. Tiles are independent, so they are
// built on worker threads; the result is plain bytes that the cache can store as they are.
//
// Limits: tiles × polygons-per-tile, each rounded up to a power of two, at most 2^22 in one
// mesh (at the default 64 m tiles a 4 km square is 4096 tiles of up to 1024 polygons);
// tileSize 16..1024 cells.
#include "engine/core/status.hpp"
#include "engine/nav/types.hpp"

#include <cstdint>
#include <vector>

namespace eng {

/// One baked tile: its grid cell and the Detour tile bytes.
struct NavTileData {
    int x = 0, z = 0;
    std::vector<uint8_t> bytes;
};

/// A baked mesh, ready to load or to store.
struct NavMeshData {
    NavMeshSettings settings;
    Vec3 origin{0};          // corner of tile (0, 0)
    float tileWorldSize = 0; // edge of a tile in metres
    int maxTiles = 1;
    int maxPolysPerTile = 1;
    std::vector<NavTileData> tiles; // only tiles with polygons
};

/// Checks the settings a bake needs; the message names the first bad field.
Status validateNavSettings(const NavMeshSettings& s);

/// Bakes `geometry` with `settings` on up to `threads` workers (0: one per core).
/// Errors: invalid geometry or settings, nothing to bake, a mesh over the limits.
Result<NavMeshData> bakeNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings,
                                int threads = 0);

} // namespace eng
