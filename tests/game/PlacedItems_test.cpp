// The items placed in the main scene's world (scenes/items): after some seconds of play every
// loose body lies on the terrain where it was put, none under it, none was rescued, and
// each is at rest: asleep, or made kinematic by its item (one rocking on the edge between
// two terrain cells would cost every step).
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "main_scene_rig.hpp"

#include <gtest/gtest.h>

using eng::Vec3;

namespace {

struct Placed {
    eng::GameObject* object;
    Vec3 start;
};

/// The terrain's height under a point of the map, from the first terrain collider a ray
/// straight down meets.
std::optional<float> terrainUnder(const Vec3& p) {
    for (const eng::RaycastHit& hit :
         eng::Physics::RaycastAll({p.x, 400, p.z}, {0, -1, 0}, 500, eng::Physics::AllLayers))
        if (dynamic_cast<eng::TerrainCollider*>(hit.collider)) return hit.point.y;
    return std::nullopt;
}

} // namespace

class PlacedItems : public test::MainSceneRig {};

TEST_F(PlacedItems, LooseItemsComeToRestOnTheTerrainAndAreNeverRescued) {
    std::vector<Placed> items;
    for (eng::GameObject* g : engine->scene()->allObjects()) {
        auto* body = g->get<eng::Rigidbody>();
        const Vec3 p = g->transform().position();
        const bool outdoors = p.x >= 0 && p.x <= 2000 && p.z >= 0 && p.z <= 2000;
        if (g->activeInHierarchy() && g->compareTag("Interactable") && body &&
            g->get<eng::Collider>() && body->enabled() && !body->isKinematic && outdoors)
            items.push_back({g, p});
    }
    ASSERT_GE(items.size(), 20u) << "the stones, crosses, crates and supplies of the map";
    seconds(12);
    EXPECT_EQ(count(eng::LogLevel::Info, "Se rescato el objeto"), 0);
    for (const Placed& it : items) {
        const Vec3 p = it.object->get<eng::Collider>()->framePosition(); // the shape's middle
        const std::string what = it.object->id() + " at " + eng::math::toString(p);
        const auto ground = terrainUnder(p);
        ASSERT_TRUE(ground) << what;
        EXPECT_GT(p.y, *ground) << what << ": under the terrain";
        EXPECT_LT(p.y, *ground + 1) << what << ": not on the ground";
        const Vec3 now = it.object->transform().position();
        EXPECT_LT(glm::distance(Vec3(now.x, 0, now.z), Vec3(it.start.x, 0, it.start.z)), 0.5f)
            << what << ": slid away from where it was put";
        EXPECT_LT(glm::length(it.object->get<eng::Rigidbody>()->velocity()), 0.05f)
            << what << ": still moving";
        const eng::Rigidbody& body = *it.object->get<eng::Rigidbody>();
        EXPECT_TRUE(body.IsSleeping() || body.isKinematic) // items still themselves once landed
            << what << ": awake";
    }
}
