// The static geometry the navigation bake reads: which colliders count, where their
// triangles land in the world, and the walkable/obstacle areas.
#include "engine/physics/geometry.hpp"
#include "physics_fixture.hpp"

#include <gtest/gtest.h>

using namespace eng;
using physics_test::World;

namespace {

// Collected triangles and their bounds. Areas hold one entry per triangle, and min and max start
// inverted, so an empty result leaves min above max.
struct Soup {
    std::vector<Vec3> verts;
    std::vector<int> tris;
    std::vector<uint8_t> areas;
    Vec3 min{1e9f}, max{-1e9f};
};

Soup collect(World& w, uint32_t mask = ~0u) {
    Soup s;
    collectStaticGeometry(*w.scene, mask, s.verts, s.tris, &s.areas);
    // Bounds come from the vertices that triangles use, through the indices, so a bad index or a
    // stray vertex isn't mistaken for geometry.
    for (int i : s.tris) {
        s.min = glm::min(s.min, s.verts[i]);
        s.max = glm::max(s.max, s.verts[i]);
    }
    return s;
}

void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_LT(glm::distance(a, b), 1e-4f) << math::toString(a) << " vs " << math::toString(b);
}

} // namespace

TEST(PhysicsGeometry, OnlyStaticSolidCollidersInTheMaskCount) {
    World w;
    w.box("static", {0, 0, 0}, {1, 1, 1});
    w.box("trigger", {0, 5, 0}, {1, 1, 1}, 0, true);
    w.box("dynamic", {0, 9, 0}, {1, 1, 1}).gameObject().addComponent<Rigidbody>();
    GameObject& door = w.box("kinematic door", {5, 0, 0}, {1, 1, 1}).gameObject();
    // A kinematic body counts as static here, unlike the dynamic one above.
    door.addComponent<Rigidbody>()->isKinematic = true;
    w.box("on layer 9", {-5, 0, 0}, {1, 1, 1}, 9);
    w.box("inactive", {0, -9, 0}, {1, 1, 1}).gameObject().SetActive(false);
    w.box("ignored", {0, -5, 0}, {1, 1, 1}).navArea = NavIgnore;
    w.object("player", {0, 20, 0}).addComponent<CharacterController>();

    Soup all = collect(w);
    // A box is 12 triangles, so three of the colliders remain. The y bounds of ±0.5 below also
    // rule out the others, which all sit at other heights.
    EXPECT_EQ(all.tris.size() / 3, 3u * 12u) << "static, kinematic door, layer 9";
    expectNear(all.min, {-5.5f, -0.5f, -0.5f});
    expectNear(all.max, {5.5f, 0.5f, 0.5f});
    // Clearing bit 9 drops the box on that layer and leaves two.
    EXPECT_EQ(collect(w, ~(1u << 9)).tris.size() / 3, 2u * 12u);
}

TEST(PhysicsGeometry, TrianglesFollowPoseScaleAndCentre) {
    World w;
    BoxCollider& b = w.box("beam", {10, 0, 0}, {2, 1, 4});
    b.center = {0, 1, 0};
    b.transform().setRotation(math::angleAxis(90, math::Up));
    b.transform().setLocalScale({1, 2, 1});
    Soup s = collect(w);
    // The centre offset is scaled too: 1 × 2 lifts the middle to (10, 2, 0). The scaled size (2,
    // 2, 4) turned by 90° about y becomes (4, 2, 2), hence x 8 to 12, y 1 to 3 and z −1 to 1.
    expectNear(s.min, {8, 1, -1});
    expectNear(s.max, {12, 3, 1});
    for (size_t i = 0; i < s.tris.size(); i += 3) {
        const Vec3 &p = s.verts[s.tris[i]], &q = s.verts[s.tris[i + 1]],
                   &r = s.verts[s.tris[i + 2]];
        // The normal from the winding order must point away from the box's centre; a flipped
        // triangle gives a negative dot product.
        Vec3 n = glm::cross(q - p, r - p);
        EXPECT_GT(glm::dot(n, (p + q + r) / 3.f - Vec3(10, 2, 0)), 0) << "faces point outwards";
    }
}

TEST(PhysicsGeometry, AreasMarkObstaclesAndTerrainComesAsAGrid) {
    World w;
    w.box("rock", {0, 0, 0}, {1, 1, 1}).navArea = NavObstacle;
    GameObject& g = w.object("terrain", {-10, 0, -10});
    auto* t = g.addComponent<TerrainCollider>();
    t->resolution = 3;
    t->size = {20, 10, 20};
    // Heights are fractions of size.y, so the middle sample of 1 becomes 10 m. A 3 × 3 grid has 2
    // × 2 cells of two triangles, 8 in all.
    t->heights = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    Soup s = collect(w);
    ASSERT_EQ(s.areas.size(), s.tris.size() / 3);
    EXPECT_EQ(s.areas.size(), 12u + 8u);
    // Area 0 marks the obstacle: the box's 12 triangles have it and the terrain's 8 don't.
    EXPECT_EQ(std::count(s.areas.begin(), s.areas.end(), 0), 12);
    EXPECT_NEAR(s.max.y, 10.f, 1e-4f) << "the peak sample";
    expectNear(s.verts[12 * 0 + 8 + 4], {0, 10, 0}); // sample (1, 1), after the box's 8 corners
}

TEST(PhysicsGeometry, ShapesOfEveryKindExport) {
    World w;
    w.sphere("ball", {0, 0, 0}, 1);
    w.object("pill", {5, 0, 0}).addComponent<CapsuleCollider>();
    GameObject& m = w.object("mesh", {10, 0, 0});
    m.addComponent<MeshCollider>()->builtin = "plane";
    Soup s = collect(w);
    // The ball gives the lowest x at −1; the plane, 10 units wide around x = 10, gives the highest
    // at 15 and z from −5 to 5.
    expectNear(s.min, {-1, -1, -5});
    expectNear(s.max, {15, 1, 5});
}
