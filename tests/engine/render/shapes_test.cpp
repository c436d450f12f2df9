// The greybox shapes: well-formed, outward-facing, the expected size.
#include "engine/render/mesh.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace eng;
using namespace eng::render;

/// Every index in range, unit normals, every triangle facing along its vertex normals.
void expectWellFormed(const Mesh& m, const std::string& what) {
    ASSERT_EQ(m.positions.size(), m.normals.size()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    ASSERT_GT(m.triangleCount(), 0u) << what;
    for (const Vec3& n : m.normals)
        ASSERT_NEAR(glm::length(n), 1, 1e-4f) << what;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        // Has to come before the positions are read: a failed ASSERT returns from this helper,
        // which keeps a bad index from being used below.
        ASSERT_LT(std::max({a, b, c}), m.positions.size()) << what;
        Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // The cross product points out of the front of a counter-clockwise triangle. The strict
        // comparison also rejects triangles of zero area, whose cross product is zero.
        ASSERT_GT(glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]), 0)
            << what << " triangle " << t / 3;
    }
}

// Adds up the triangles lying flat at height `y` whose first normal has a vertical part, whichever
// way they face. Heights are compared exactly, so `y` must be the very float the mesh stores, as 0
// and 2.5 can be.
float capArea(const Mesh& m, float y) {
    float area = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]],
                   &c = m.positions[m.indices[t + 2]];
        if (a.y == y && b.y == y && c.y == y && m.normals[m.indices[t]].y != 0)
            area += 0.5f * glm::length(glm::cross(b - a, c - a));
    }
    return area;
}

TEST(Shapes, BuiltinsAreClosedOutwardAndSized) {
    struct Case {
        const char* name;
        Vec3 min, max;
    };
    // Capsule and cylinder are 2 tall and 1 wide, and the plane is 10 by 10. Plane and quad are
    // flat, so their y bounds are both 0.
    const Case cases[] = {
        {"box", Vec3(-0.5f), Vec3(0.5f)},
        {"sphere", Vec3(-0.5f), Vec3(0.5f)},
        {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"plane", {-5, 0, -5}, {5, 0, 5}},
        {"quad", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        MeshPtr m = MeshLibrary::shared().find(c.name);
        ASSERT_NE(m, nullptr) << c.name;
        expectWellFormed(*m, c.name);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m->bounds.min[k], c.min[k], 1e-4f) << c.name;
            EXPECT_NEAR(m->bounds.max[k], c.max[k], 1e-4f) << c.name;
        }
    }
    EXPECT_EQ(MeshLibrary::shared().find("teapot"), nullptr);
}

TEST(Shapes, MeshIdsAreUniquePerBuild) {
    Mesh a = shapes::box(), b = shapes::box();
    // Two boxes with the same contents still get different ids, so an id identifies one build and
    // not a shape.
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a.id, 0u);
}

TEST(Shapes, HeightFieldFollowsItsHeights) {
    // A ramp rising 1 per cell along X.
    std::vector<float> h;
    // Heights are stored row by row with x running fastest, so index z * 4 + x holds x. Index 3 is
    // the end of the first row and index 5 is x 1, z 1.
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 4; ++x)
            h.push_back(float(x));
    Mesh m = shapes::heightField(h, 4, 3, 1);
    expectWellFormed(m, "ramp");
    // Four by three heights make 3 x 2 cells of two triangles each, 12 in all.
    EXPECT_EQ(m.triangleCount(), 3u * 2 * 2);
    EXPECT_FLOAT_EQ(m.positions[3].y, 3);
    EXPECT_FLOAT_EQ(m.positions[3].x, 3);
    // The surface is y = x, so its upward normal is (-1, 1, 0) scaled to unit length.
    Vec3 n = m.normals[5]; // an inner vertex on the 45-degree slope
    EXPECT_NEAR(n.x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-5f);
    // 4 x 4 would need 16 heights and only 12 are given; the result is an empty mesh.
    EXPECT_EQ(shapes::heightField(h, 4, 4, 1).triangleCount(), 0u) << "too few heights";
}

TEST(Shapes, ExtrusionOfAConcaveOutlineInEitherWinding) {
    // An L: area 3 (a 2x2 square less one 1x1 corner).
    std::vector<Vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // Both windings must give outward faces, so extrude() cannot rely on the order in which the
    // caller lists the points.
    for (bool reversed : {false, true}) {
        auto outline = l;
        if (reversed) std::reverse(outline.begin(), outline.end());
        Mesh m = shapes::extrude(outline, 2.5f);
        std::string what = reversed ? "clockwise L" : "counter-clockwise L";
        expectWellFormed(m, what);
        // Each of the 6 edges becomes a wall of two triangles, and each of the two caps splits a
        // six-point outline into 6 - 2 = 4: 12 + 8 = 20.
        EXPECT_EQ(m.triangleCount(), 6u * 2 + 2 * 4) << what;
        EXPECT_NEAR(capArea(m, 0), 3, 1e-4f) << what;
        EXPECT_NEAR(capArea(m, 2.5f), 3, 1e-4f) << what;
        EXPECT_FLOAT_EQ(m.bounds.max.y, 2.5f);
    }
    // Two points enclose no area, so nothing is built.
    EXPECT_EQ(shapes::extrude({{0, 0}, {1, 0}}, 1).triangleCount(), 0u);
}

TEST(Shapes, LibraryAddsAndReplacesNamedMeshes) {
    // A library of its own, so replacing "box" below does not reach tests that use the shared one.
    MeshLibrary lib;
    auto ramp = std::make_shared<const Mesh>(shapes::box({2, 1, 1}));
    lib.add("crate", ramp);
    EXPECT_EQ(lib.find("crate"), ramp);
    auto other = std::make_shared<const Mesh>(shapes::sphere());
    lib.add("crate", other);
    EXPECT_EQ(lib.find("crate"), other);
    lib.add("box", ramp);
    EXPECT_EQ(lib.find("box"), ramp) << "a scene's own mesh wins over a built-in of that name";
}

} // namespace
