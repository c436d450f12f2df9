#pragma once
// The navigation test ground, seen from above (x right, z up the page), all at y = 0
// unless stated:
//
//   z=20 +---------------------+---------------------+
//        |                     |                     |
//        |                    gap (z 12..15, 3 m)    |         +-------+
//        |                     |                     |         |island | x 26..34
//        |   ramp (x -16..-12, |  wall x -0.5..0.5,   |  6 m    |z -4..4|
//        |   z -10..-5) up to  |  3 m high           |  drop   +-------+
//        |   the ledge         narrow slit (z -1..-0.4, too narrow)
//        | +-----+             |                     |
//        | |ledge| y 1.2       |                     |
//        | +-----+ x,z -18..-10|                     |
//  z=-20 +---------------------+---------------------+
//       x=-20                 x=0                  x=20
#include "engine/nav/bake.hpp"
#include "engine/nav/navmesh.hpp"
#include "engine/nav/types.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace navtest {

using eng::Vec3;

inline const Vec3 WestOfWall{-10, 0, 0};
inline const Vec3 EastOfWall{10, 0, 0};
inline const Vec3 BelowLedge{-6, 0, -14};
inline const Vec3 OnLedge{-14, 1.2f, -14};
inline const Vec3 OnIsland{30, 0, 0};
inline constexpr float WallHalfThickness = 0.5f;
inline constexpr float WideGapLo = 12, WideGapHi = 15;
inline constexpr float LedgeTop = 1.2f;
inline constexpr float FloorEdge = 20;

inline eng::NavGeometry fixtureGeometry() {
    eng::NavGeometry g;
    g.addBox({0, -0.25f, 0}, {40, 0.5f, 40}); // floor, top at y = 0
    g.addBox({30, -0.25f, 0}, {8, 0.5f, 8});  // island
    g.addBox({-14, 0.6f, -14}, {8, 1.2f, 8}); // ledge
    const Vec3 r0{-16, LedgeTop, -10}, r1{-12, LedgeTop, -10}, r2{-12, 0, -5}, r3{-16, 0, -5};
    g.addTriangle(r0, r1, r2);
    g.addTriangle(r0, r2, r3);
    // The wall in three sections: below the slit, between slit and gap, above the gap.
    auto wall = [&](float z0, float z1) {
        g.addBox({0, 1.5f, (z0 + z1) / 2}, {2 * WallHalfThickness, 3, z1 - z0});
    };
    wall(-20, -1);
    wall(-0.4f, WideGapLo);
    wall(WideGapHi, 20);
    return g;
}

inline eng::NavMeshSettings fixtureSettings(int tileSize = 256) {
    eng::NavMeshSettings s;
    s.tileSize = tileSize;
    return s;
}

/// Baked once per tile size; each caller gets its own loaded copy.
inline std::unique_ptr<eng::NavMesh> fixtureMesh(int tileSize = 256) {
    static std::map<int, eng::NavMeshData> baked;
    auto it = baked.find(tileSize);
    if (it == baked.end()) {
        auto data = eng::bakeNavMesh(fixtureGeometry(), fixtureSettings(tileSize));
        if (!data) {
            ADD_FAILURE() << data.status().message();
            return nullptr;
        }
        it = baked.emplace(tileSize, std::move(data.value())).first;
    }
    auto mesh = eng::NavMesh::create(it->second);
    if (!mesh) {
        ADD_FAILURE() << mesh.status().message();
        return nullptr;
    }
    return std::move(mesh.value());
}

/// z where a polyline first crosses the plane x = 0 (NaN when it does not).
inline float crossingZ(const std::vector<Vec3>& pts) {
    for (size_t i = 1; i < pts.size(); ++i) {
        const Vec3 a = pts[i - 1], b = pts[i];
        if ((a.x < 0) == (b.x < 0)) continue;
        const float t = a.x / (a.x - b.x);
        return a.z + (b.z - a.z) * t;
    }
    return std::numeric_limits<float>::quiet_NaN();
}

} // namespace navtest
