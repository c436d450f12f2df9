// Small and thin bodies against the ground: height fields and triangle meshes, boxes that
// land on a face, an edge or a corner, dropped from a hand's height up to a long fall; and
// continuous bodies against a thin wall.
#include "physics_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;
using physics_test::World;

namespace {

constexpr int Ground = 6;
const Vec3 Spot{45.3f, 0, 42.2f};

enum class Floor { FlatField, RollingField, Mesh };

/// 100 m of ground around y 56, as the world's terrain chunks are (4 m cells).
void ground(World& w, Floor kind) {
    if (kind == Floor::Mesh) {
        auto& g = w.object("ground", {50, 56, 50}, Ground);
        g.transform().setLocalScale(Vec3(10, 1, 10));
        g.addComponent<MeshCollider>()->builtin = "plane";
        return;
    }
    auto* t = w.object("ground", {0, 0, 0}, Ground).addComponent<TerrainCollider>();
    t->resolution = 26;
    t->size = {100, 200, 100};
    const bool rolling = kind == Floor::RollingField;
    for (int z = 0; z < 26; ++z)
        for (int x = 0; x < 26; ++x)
            t->heights.push_back(
                (56 + (rolling ? 0.1f * (x * 4 - Spot.x) + 0.5f * std::sin(z * 0.7f) : 0)) / 200);
}

float groundAt(World& w, float x, float z) {
    w.physics.syncTransforms(true);
    auto hit = w.physics.raycast({x, 300, z}, {0, -1, 0}, 400, QueryFilter{1 << Ground});
    return hit ? hit->point.y : -1000;
}

struct Item {
    const char* name;
    Vec3 scale, size, euler;
    float mass;
    bool continuous;
};

// The stone, the cross and the drag crate of the game, as their templates make them.
const Item Items[] = {
    {"stone", {0.18f, 0.14f, 0.16f}, {1, 0.8f, 1}, {0, 0, 0}, 0.8f, true},
    {"stone on an edge", {0.18f, 0.14f, 0.16f}, {1, 0.8f, 1}, {20, 30, 10}, 0.8f, true},
    {"cross upright", {1, 1, 1}, {0.12f, 0.2f, 0.03f}, {0, 0, 0}, 0.3f, true},
    {"cross flat", {1, 1, 1}, {0.12f, 0.2f, 0.03f}, {90, 0, 0}, 0.3f, true},
    {"cross on a corner", {1, 1, 1}, {0.12f, 0.2f, 0.03f}, {60, 20, 0}, 0.3f, true},
    {"crate", {0.6f, 0.5f, 0.6f}, {1, 1, 1}, {0, 0, 0}, 6, false},
};

Rigidbody& drop(World& w, const Item& item, const Vec3& at) {
    auto& o = w.object(item.name, at, 11);
    o.transform().setLocalScale(item.scale);
    o.transform().setRotation(math::fromEuler(item.euler));
    o.addComponent<BoxCollider>()->size = item.size;
    auto* rb = o.addComponent<Rigidbody>();
    rb->mass = item.mass;
    rb->continuous = item.continuous;
    return *rb;
}

} // namespace

TEST(PhysicsGroundContact, SmallBoxesLandOnTheGroundFromAnyHeightAndStayOnIt) {
    for (Floor floor : {Floor::FlatField, Floor::RollingField, Floor::Mesh})
        for (float height : {0.3f, 1.f, 5.f, 20.f}) // 2.4 to 20 m/s at the ground
            for (const Item& item : Items) {
                World w;
                ground(w, floor);
                const float below = groundAt(w, Spot.x, Spot.z);
                Rigidbody& rb = drop(w, item, {Spot.x, below + height, Spot.z});
                w.steps(250);
                const Vec3 p = rb.transform().position();
                const float reach = 0.5f * glm::length(item.size * item.scale);
                const float under = groundAt(w, p.x, p.z);
                SCOPED_TRACE(std::string(item.name) + " from " + std::to_string(height) +
                             " m on floor " + std::to_string(int(floor)) + ": y " +
                             std::to_string(p.y) + ", ground " + std::to_string(under));
                EXPECT_GT(p.y, under);
                EXPECT_LT(p.y, under + reach + 0.02f);
                EXPECT_LT(glm::length(rb.velocity()), 0.05f);
            }
}

TEST(PhysicsGroundContact, ContinuousBodiesStopAtAThinWallTheyWouldCrossInOneStep) {
    struct Case {
        const char* name;
        Vec3 partOffset; // the collider on a child object, away from the body's origin
    };
    for (const Case& c : {Case{"one part", Vec3(0)}, Case{"offset part", Vec3(0, 0.3f, 0)}}) {
        World w;
        w.box("wall", {5, 0, 0}, {0.05f, 4, 4});
        auto& o = w.object("stone", {0, 0, 0});
        auto& part = w.object("part", c.partOffset);
        part.transform().setParent(&o.transform(), false);
        part.addComponent<BoxCollider>()->size = {0.18f, 0.11f, 0.16f};
        auto* rb = o.addComponent<Rigidbody>();
        rb->useGravity = false;
        rb->continuous = true;
        rb->setVelocity({25, 0, 0}); // half a metre a step, ten times the wall
        w.steps(30);
        SCOPED_TRACE(c.name);
        const float front = rb->transform().position().x + 0.09f;
        EXPECT_LT(front, 4.975f + 0.01f) << "stopped on the near face";
        EXPECT_GT(front, 4.975f - 0.3f) << "reached the wall";
    }
}

TEST(PhysicsGroundContact, AContinuousBodySlidesAlongTheGroundUnhindered) {
    World w;
    ground(w, Floor::FlatField);
    Rigidbody& rb = drop(w, Items[0], {Spot.x, 56.056f, Spot.z});
    w.steps(10);
    rb.setVelocity({3, 0, 0});
    w.steps(50);
    // Friction alone (0.5 × 0.5 between the two) stops it after 3² / (2 · 0.25 · 9.81) ≈ 1.8 m.
    EXPECT_NEAR(rb.transform().position().x - Spot.x, 1.8f, 0.15f);
    EXPECT_GT(rb.transform().position().y, 56);
}
