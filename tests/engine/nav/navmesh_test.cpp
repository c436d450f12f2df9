// Path queries on the test ground, on one large tile and on many small ones (paths then
// cross tile seams).
#include "fixture.hpp"

#include <cmath>

using namespace eng;
using namespace navtest;

namespace {

// Runs every NavMeshPaths test twice, on a mesh of the fixture ground with 256-cell tiles and on
// one with 32. fixtureMesh() keeps the bake for each tile size, so a test pays only for loading
// its own copy. Expected values come from the ground's dimensions with some tolerance, because the
// mesh keeps a margin from walls and edges. The NavBake tests at the end call bakeNavMesh()
// directly, to check refused input, obstacles and slopes, thread counts and triangle winding.
class NavMeshPaths : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        mesh = fixtureMesh(GetParam());
        // fixtureMesh() returns null after a failed bake or load; stopping here keeps the test
        // body from using it.
        ASSERT_TRUE(mesh);
    }
    std::unique_ptr<NavMesh> mesh;
};

INSTANTIATE_TEST_SUITE_P(TileSizes, NavMeshPaths, ::testing::Values(256, 32),
                         [](const auto& info) { return "tile" + std::to_string(info.param); });

TEST_P(NavMeshPaths, GoesThroughTheWideGapAroundTheWall) {
    NavPath path;
    ASSERT_EQ(mesh->computePath(WestOfWall, EastOfWall, path), PathStatus::Complete);
    // Two corners would be a straight line through the wall, so a way round needs at least one
    // more.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(glm::distance(path.corners.front(), WestOfWall), 0, 0.05f);
    EXPECT_NEAR(glm::distance(path.corners.back(), EastOfWall), 0, 0.05f);
    // The slit by the straight line is narrower than the agent: the path crosses at the gap.
    const float z = crossingZ(path.corners);
    // The gap spans z 12 to 15, so the crossing must lie between 12.3 and 14.7. If the path never
    // crosses x = 0, z is NaN and both comparisons fail.
    EXPECT_GT(z, WideGapLo + 0.3f);
    EXPECT_LT(z, WideGapHi - 0.3f);
    // The shortest way by the gap's near edge at (0, 12) is twice hypot(10, 12), about 31.2 m; the
    // margin makes the real path longer.
    EXPECT_GT(path.length(), 2 * std::hypot(10.f, WideGapLo));
    for (const Vec3& c : path.corners)
        EXPECT_FALSE(std::abs(c.x) < WallHalfThickness + 0.3f &&
                     (c.z < WideGapLo || c.z > WideGapHi))
            << "corner inside the wall's margin at " << math::toString(c);
}

TEST_P(NavMeshPaths, ReachesTheLedgeOnlyByTheRamp) {
    NavPath path;
    ASSERT_EQ(mesh->computePath(BelowLedge, OnLedge, path), PathStatus::Complete);
    EXPECT_NEAR(path.corners.back().y, LedgeTop, 0.2f);
    // Straight up the 1.2 m side is 8 m; round by the ramp (z -10..-5) it is far longer.
    EXPECT_GT(path.length(), 15.f);
    // A corner counts when it lies beyond z -10.5 and west of x -11, which takes in the ramp (x
    // -16..-12, top edge at z -10) with a little room for corners beside it.
    bool onRamp = false;
    for (const Vec3& c : path.corners)
        onRamp |= c.z > -10.5f && c.x < -11.f;
    EXPECT_TRUE(onRamp);
    // And down again the same way: a drop beyond the climb height is no way either.
    ASSERT_EQ(mesh->computePath(OnLedge, BelowLedge, path), PathStatus::Complete);
    EXPECT_GT(path.length(), 15.f);
}

TEST_P(NavMeshPaths, IslandGivesAPartialPathToTheNearestShore) {
    NavPath path;
    ASSERT_EQ(mesh->computePath(EastOfWall, OnIsland, path), PathStatus::Partial);
    ASSERT_GE(path.corners.size(), 2u);
    const Vec3 end = path.corners.back();
    // The mesh stops short of the floor's edge at x = 20, so the end must fall between 18.8 and
    // 20, well before the island begins at x = 26.
    EXPECT_GT(end.x, FloorEdge - 1.2f);
    EXPECT_LT(end.x, FloorEdge);
    EXPECT_NEAR(end.z, 0, 0.3f) << "the shore point nearest the island's target";
}

TEST_P(NavMeshPaths, IslandsAreThePartsNoPathJoins) {
    const int floor = mesh->islandOf(mesh->nearest(EastOfWall).poly);
    // Checked first because a failed lookup gives -1: without this, the comparisons below could
    // pass as -1 against -1.
    EXPECT_GE(floor, 0);
    EXPECT_EQ(mesh->islandOf(mesh->nearest(WestOfWall).poly), floor);
    EXPECT_EQ(mesh->islandOf(mesh->nearest(OnLedge).poly), floor) << "joined by the ramp";
    EXPECT_NE(mesh->islandOf(mesh->nearest(OnIsland).poly), floor);
    EXPECT_EQ(mesh->islandOf(0), -1);
}

TEST_P(NavMeshPaths, APointIsReachableOnlyWhereACompletePathCouldEnd) {
    struct Case {
        const char* what;
        Vec3 p;
        bool reachable;
    };
    const Case cases[] = {
        {"on the floor", EastOfWall, true},
        {"a metre and a half above it", EastOfWall + Vec3{0, 1.5f, 0}, true},
        {"three metres above it", EastOfWall + Vec3{0, 3, 0}, false},
        {"a metre past the floor's edge", {FloorEdge + 1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        NavPoint at;
        EXPECT_EQ(mesh->reachable(c.p, at), c.reachable) << c.what;
        NavPath path;
        // Where reachable() says yes, computePath() has to agree with a complete path to the same
        // point.
        if (c.reachable) {
            EXPECT_TRUE(at.valid()) << c.what;
            EXPECT_EQ(mesh->computePath(WestOfWall, c.p, path), PathStatus::Complete) << c.what;
        }
    }
}

TEST_P(NavMeshPaths, StatusFollowsWhereTheTargetLies) {
    struct Case {
        const char* what;
        Vec3 target;
        PathStatus expected;
    };
    // Height decides in steps: 1.5 m above the floor still counts as on it, 2.5 m gives a partial
    // path and 10 m none. Sideways, x = 0.9 is 0.4 m from the wall's face, inside the margin but
    // close enough to complete, while x = 0 is the wall's middle and ends beside it.
    const Case cases[] = {
        {"on the floor", {10, 0, 5}, PathStatus::Complete},
        {"1.5 m above the floor", {10, 1.5f, 5}, PathStatus::Complete},
        {"2.5 m above the floor", {10, 2.5f, 5}, PathStatus::Partial},
        {"beside the wall, inside its margin", {0.9f, 0, 5}, PathStatus::Complete},
        {"inside the wall", {0, 0, 5}, PathStatus::Partial},
        {"on the island", OnIsland, PathStatus::Partial},
        {"10 m above the floor", {10, 10, 5}, PathStatus::Invalid},
        {"far outside", {0, 0, 200}, PathStatus::Invalid},
    };
    for (const Case& c : cases) {
        NavPath path;
        EXPECT_EQ(mesh->computePath(EastOfWall + Vec3(0, 0, 4), c.target, path), c.expected)
            << c.what;
        EXPECT_EQ(path.status, c.expected) << c.what;
        // Corners are missing exactly when the status is Invalid; a partial path still has some.
        EXPECT_EQ(path.corners.empty(), c.expected == PathStatus::Invalid) << c.what;
    }
}

TEST_P(NavMeshPaths, InvalidFromOutsideAndWithoutCorners) {
    NavPath path;
    // Leftovers of an earlier query, which a failed one must clear. A path without corners then
    // measures NavInfinity, so it never looks shorter than a real one.
    path.corners = {Vec3(1), Vec3(2)};
    EXPECT_EQ(mesh->computePath(Vec3(0, 0, 200), EastOfWall, path), PathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(path.length(), NavInfinity);
}

TEST_P(NavMeshPaths, SamplePositionFindsTheNearestMeshPoint) {
    Vec3 out;
    ASSERT_TRUE(mesh->samplePosition({10, 1, 5}, 1.5f, out));
    EXPECT_NEAR(out.y, 0, 0.15f);
    EXPECT_NEAR(out.x, 10, 0.05f);
    EXPECT_FALSE(mesh->samplePosition({10, 1, 5}, 0.5f, out)) << "the floor is 1 m below";
    EXPECT_FALSE(mesh->samplePosition({30, 0, 15}, 3, out)) << "open air beside the island";
    // Both faces of the wall are equally near, so either side is accepted.
    ASSERT_TRUE(mesh->samplePosition({0, 0, 5}, 2, out)) << "inside the wall: the side";
    EXPECT_GT(std::abs(out.x), WallHalfThickness);
}

TEST_P(NavMeshPaths, DebugTrianglesCoverTheWalkableAreaFacingUp) {
    const auto tris = mesh->debugTriangles();
    ASSERT_EQ(tris.size() % 3, 0u);
    float area = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        // The cross product points up for a triangle facing up, and half its length is the
        // triangle's area.
        const Vec3 n = glm::cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]);
        EXPECT_GE(n.y, 0);
        area += glm::length(n) / 2;
    }
    // Floor 40² less its 0.5 m margins, the wall's strip and the ledge's foot, plus the
    // island, ledge top and ramp: about 1450 m².
    EXPECT_GT(area, 1350);
    // The bare floor alone is 40 x 40 = 1600 m², so a mesh without margins would exceed this.
    EXPECT_LT(area, 1550);
}

TEST(NavBake, RejectsBadInput) {
    const NavGeometry ground = [] {
        NavGeometry g;
        g.addQuad({0, 0, 0}, {10, 0, 10});
        return g;
    }();
    struct Case {
        const char* what;
        NavMeshSettings settings;
    };
    // Changes one field of the default settings, so each case is refused for that field and the
    // error must name it.
    auto with = [](auto edit) {
        NavMeshSettings s;
        edit(s);
        return s;
    };
    const Case cases[] = {
        {"cellSize", with([](auto& s) { s.cellSize = 0; })},
        {"agentHeight", with([](auto& s) { s.agentHeight = 0.1f; })},
        {"agentSlope", with([](auto& s) { s.agentSlope = 90; })},
        {"tileSize", with([](auto& s) { s.tileSize = 8; })},
        {"agentRadius", with([](auto& s) { s.agentRadius = -1; })},
    };
    for (const Case& c : cases) {
        auto r = bakeNavMesh(ground, c.settings);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.status().message().find(c.what), std::string::npos) << r.status().message();
    }
    EXPECT_FALSE(bakeNavMesh(NavGeometry{}, {}).ok());
    NavGeometry broken = ground;
    // A single extra index completes no triangle, and 99 lies past the quad's few vertices.
    broken.tris.push_back(99);
    EXPECT_FALSE(bakeNavMesh(broken, {}).ok());
    // Starts again from the good quad so that the area list is the only thing wrong.
    broken = ground;
    broken.areas = {1};
    EXPECT_FALSE(bakeNavMesh(broken, {}).ok()) << "one area for two triangles";
}

TEST(NavBake, ObstaclesBlockAndSlopesLimit) {
    NavGeometry g;
    g.addQuad({0, 0, 0}, {20, 0, 20});
    g.addBox({10, 0.5f, 10}, {4, 1, 4}, false); // an obstacle box: its top is not walkable
    // A 60° ramp off the east side.
    g.addTriangle({20, 0, 0}, {20, 0, 20}, {22, 3.46f, 20});
    // The ramp rises 3.46 m over 2 m, and atan(1.73) is about 60°. The point (21, 1.73) probed
    // below is halfway up it.
    g.addTriangle({20, 0, 0}, {22, 3.46f, 20}, {22, 3.46f, 0});
    auto data = bakeNavMesh(g, {});
    ASSERT_TRUE(data.ok()) << data.status().message();
    auto mesh = NavMesh::create(std::move(data.value()));
    ASSERT_TRUE(mesh.ok());
    Vec3 out;
    EXPECT_FALSE(mesh.value()->samplePosition({10, 1, 10}, 0.3f, out)) << "obstacle top";
    EXPECT_FALSE(mesh.value()->samplePosition({21, 1.73f, 10}, 0.3f, out)) << "steep ramp";
    NavPath path;
    // The box covers x and z from 8 to 12, squarely across the straight 10 m line.
    EXPECT_EQ(mesh.value()->computePath({5, 0, 10}, {15, 0, 10}, path), PathStatus::Complete);
    EXPECT_GT(path.length(), 10.5f) << "round the obstacle";
}

TEST(NavBake, SameTilesOnAnyNumberOfThreads) {
    auto one = bakeNavMesh(fixtureGeometry(), fixtureSettings(32), 1);
    auto many = bakeNavMesh(fixtureGeometry(), fixtureSettings(32), 5);
    ASSERT_TRUE(one.ok() && many.ok());
    ASSERT_EQ(one.value().tiles.size(), many.value().tiles.size());
    // With a single tile there would be no work to share out and the comparison would prove
    // little. Tiles must also come in the same order, whichever thread finishes first.
    ASSERT_GT(one.value().tiles.size(), 1u);
    for (size_t i = 0; i < one.value().tiles.size(); ++i) {
        EXPECT_EQ(one.value().tiles[i].x, many.value().tiles[i].x);
        EXPECT_EQ(one.value().tiles[i].z, many.value().tiles[i].z);
        EXPECT_EQ(one.value().tiles[i].bytes, many.value().tiles[i].bytes);
    }
}

TEST(NavBake, WindingDoesNotMatter) {
    NavGeometry up, down;
    // The same 10 m square twice: in `up` the cross product of the first two edges points to +y,
    // in `down` the vertex order is reversed and it points to -y.
    up.addTriangle({0, 0, 0}, {0, 0, 10}, {10, 0, 0});
    up.addTriangle({10, 0, 0}, {0, 0, 10}, {10, 0, 10});
    down.addTriangle({0, 0, 0}, {10, 0, 0}, {0, 0, 10});
    down.addTriangle({10, 0, 0}, {10, 0, 10}, {0, 0, 10});
    for (const NavGeometry* g : {&up, &down}) {
        auto data = bakeNavMesh(*g, {});
        ASSERT_TRUE(data.ok());
        EXPECT_FALSE(data.value().tiles.empty());
    }
}

} // namespace
