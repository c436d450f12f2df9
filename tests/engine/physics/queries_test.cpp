// Ray casts, line casts and sphere overlaps: what they hit and what they leave out.
#include "physics_fixture.hpp"

#include <functional>
#include <gtest/gtest.h>

using namespace eng;
using physics_test::World;

namespace {

// Checks the static query functions of Physics against a small world built afresh for each test.
// The queries take no world as an argument, so a World is made first and colliders are placed in
// it. The answer is then read from the hit's fields or turned into names by the two helpers. Many
// tests cast straight after placing or moving something and so rely on queries seeing it with no
// step, while w.steps() comes first where changed sizes or terrain heights must be taken in. A
// miss is an empty optional, which the tables express as "none" or -1.
const char* nameOf(const std::optional<RaycastHit>& h) {
    // A miss becomes the word "none", so a table can expect it like any other name and compare by
    // text.
    return h ? h->gameObject->name().c_str() : "none";
}

// Keeps the order of the query's result and any repeats, so comparing with a list checks order and
// single reporting as well as membership.
std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs)
        out.push_back(c->name());
    return out;
}

} // namespace

TEST(PhysicsRaycast, ClosestHitCarriesColliderObjectPointNormalAndDistance) {
    World w;
    w.floor();
    auto& wall = w.box("wall", {0, 1, 10}, {4, 2, 1});
    w.box("far wall", {0, 1, 20}, {4, 2, 1});
    // The direction has length 2, yet the distance is expected in world units: the wall's near
    // face is at 10 - 0.5 = 9.5, not at half of that, so the length of the direction must not
    // count.
    auto hit = Physics::Raycast({0, 1, 0}, {0, 0, 2}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &wall);
    EXPECT_EQ(hit->gameObject, &wall.gameObject());
    // With no rigidbody involved, the body object is the collider's own object.
    EXPECT_EQ(hit->bodyObject, &wall.gameObject());
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 9.4f)) << "beyond the max distance";
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 0}, 100)) << "a zero direction hits nothing";
}

// Tells apart the two objects in a hit: gameObject holds the collider, while bodyObject holds the
// rigidbody, here on the parent.
TEST(PhysicsRaycast, HitOnAChildColliderNamesTheRigidBodysObject) {
    World w;
    auto& body = w.object("body", {0, 0, 5});
    auto* rb = body.addComponent<Rigidbody>();
    rb->isKinematic = true;
    auto& part = w.object("part", {0, 0, 5});
    part.transform().setParent(&body.transform());
    part.addComponent<SphereCollider>()->radius = 0.5f;
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &part);
    EXPECT_EQ(hit->bodyObject, &body);
    EXPECT_EQ(hit->rigidbody, rb);
}

// The three boxes stand one behind the other at z 2, 4 and 6, so the name returned tells which
// were passed over. The mask has one bit per layer: 1 << 6 skips the trigger on layer 0 and the
// box on layer 14. An empty mask matches no layer and is not taken to mean all of them.
TEST(PhysicsRaycast, LayerMasksAndTriggersDecideWhatBlocks) {
    World w;
    w.box("trigger", {0, 0, 2}, {2, 2, 1}, 0, true);
    w.box("layer 14", {0, 0, 4}, {2, 2, 1}, 14);
    w.box("layer 6", {0, 0, 6}, {2, 2, 1}, 6);
    struct Case {
        int mask;
        QueryTriggers triggers;
        const char* expected;
    } cases[] = {
        {Physics::AllLayers, QueryTriggers::Ignore, "layer 14"},
        {Physics::AllLayers, QueryTriggers::Collide, "trigger"},
        {1 << 6, QueryTriggers::Ignore, "layer 6"},
        {1 << 14, QueryTriggers::Collide, "layer 14"},
        {1 << 0, QueryTriggers::Collide, "trigger"},
        {1 << 3, QueryTriggers::Collide, "none"},
        {0, QueryTriggers::Collide, "none"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(nameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, c.mask, c.triggers)),
                     c.expected)
            << "mask " << c.mask;
}

// The four shapes take turns around the ray's origin. From inside, the shape must be passed over,
// so the ray goes on to the target; the second ray, from z -5, proves that the shape was there to
// be hit.
TEST(PhysicsRaycast, ARayStartingInsideAColliderReportsTheNextSurface) {
    World w;
    w.box("target", {0, 0, 10}, {2, 2, 1});
    GameObject& box = w.box("box", {0, 0, 0}, {2, 2, 2}).gameObject();
    GameObject& ball = w.sphere("ball", {0, 0, 0}, 1).gameObject();
    GameObject& pill = w.object("pill", {0, 0, 0});
    pill.addComponent<CapsuleCollider>()->direction = 2;
    GameObject& mesh = w.object("mesh", {0, 0, 0});
    auto* cube = mesh.addComponent<MeshCollider>();
    cube->builtin = "cube";
    // The built-in cube's faces stand 0.5 from its centre, so scaled by 3 they stand at 1.5, clear
    // of the ray's start and of the target.
    mesh.transform().setLocalScale(Vec3(3));
    for (GameObject* g : {&box, &ball, &pill, &mesh}) {
        // The shapes share one centre, so one is active at a time; otherwise the mesh, reaching to
        // z -1.5, would answer the outer ray for the others.
        for (GameObject* o : {&box, &ball, &pill, &mesh})
            o->SetActive(o == g);
        EXPECT_STREQ(nameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1})), "target") << g->name();
        EXPECT_STREQ(nameOf(Physics::Raycast({0, 0, -5}, {0, 0, 1})), g->name().c_str())
            << "from outside, " << g->name() << " is hit";
    }
}

// No step is taken here: a moved transform, a switched object or component and a changed layer
// must show in the very next query. The near face is 0.5 before the centre, so z 5 gives 4.5 and z
// 8 gives 7.5.
TEST(PhysicsRaycast, SeesTransformsAndActivationWithoutAStep) {
    World w;
    auto& wall = w.box("wall", {0, 0, 5}, {2, 2, 1});
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 4.5f, 1e-3f);
    wall.transform().setPosition({0, 0, 8});
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 7.5f, 1e-3f);
    wall.gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    wall.gameObject().SetActive(true);
    wall.setEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    wall.setEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    wall.gameObject().setLayer(14);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << 0)) << "layer read at query time";
}

TEST(PhysicsRaycast, ResizedCollidersTakeEffectAtTheNextStep) {
    World w;
    auto& wall = w.box("wall", {0, 0, 5}, {2, 2, 1});
    // Written before the world's first step or query, so the wall is measured with depth 3 and its
    // face is at 5 - 1.5 = 3.5. Once a static collider has been synced, such a write alone is not
    // enough, as the "resized without a word" row of the next test shows.
    wall.size = {2, 2, 3};
    w.steps();
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 3.5f, 1e-3f);
    // Depth 3 scaled by 2 makes 6, so the near face comes to 5 - 3 = 2.
    wall.gameObject().transform().setLocalScale({1, 1, 2});
    EXPECT_NEAR(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 2.f, 1e-3f)
        << "a scale change is a transform change: seen at once";
}

// Static colliders are re-read only when their transforms change or when asked to; each row
// changes the world after a sync and reads the distance of a ray along +z at once.
TEST(PhysicsRaycast, StaticCollidersFollowEveryTransformChangeAndFlaggedFields) {
    World w;
    GameObject& frame = w.object("frame", {0, 0, 4});
    GameObject& other = w.object("other", {0, 0, 10});
    auto& wall = w.box("wall", {0, 0, 5}, {2, 2, 1}); // its near face at z 4.5
    // Parenting keeps the wall's world pose, which leaves it 1 beyond the frame along z.
    wall.transform().setParent(&frame.transform());
    auto& body = w.box("body", {5, 0, 5}, {2, 2, 1});
    body.gameObject().addComponent<Rigidbody>()->isKinematic = true;
    // The two rays run 5 apart and the boxes reach 1 to each side, so neither box can answer for
    // the other.
    auto ray = [] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}); };
    auto bodyRay = [] { return Physics::Raycast({5, 0, 0}, {0, 0, 1}); };
    struct Case {
        const char* what;
        std::function<void()> change;
        float distance; // along the ray, -1: no hit
        bool step = false;
    };
    // The rows build on one another, so their order matters. The frame at z 6 puts the wall's
    // centre at 7 and its face at 6.5. Scaling by 2 doubles both the offset and the depth: centre
    // 8, face 7. The new parent keeps that scaled pose, so the flagged size of 3 counts as depth 6
    // and the face comes to 8 - 3 = 5.
    const Case cases[] = {
        {"parent moved",
         [&] {
             frame.transform().setPosition({0, 0, 6});
         },
         6.5f},
        {"parent turned about the ray",
         [&] {
             frame.transform().setEulerAngles({0, 0, 90});
         },
         6.5f},
        {"parent scaled along the ray",
         [&] {
             frame.transform().setLocalScale({1, 1, 2});
         },
         7.f},
        {"moved under another parent, world pose kept",
         [&] { wall.transform().setParent(&other.transform()); }, 7.f},
        {"that parent moved",
         [&] {
             other.transform().setPosition({0, 0, 12});
         },
         9.f},
        {"moved while inactive, then activated",
         [&] {
             wall.gameObject().SetActive(false);
             other.transform().setPosition({0, 0, 10});
             wall.gameObject().SetActive(true);
         },
         7.f},
        {"resized without a word: kept",
         [&] {
             wall.size = {2, 2, 3};
         },
         7.f},
        {"fields flagged", [&] { wall.fieldsChanged(); }, 5.f},
        {"made a trigger and flagged",
         [&] {
             wall.isTrigger = true;
             wall.fieldsChanged();
         },
         -1},
    };
    // Syncs first, so that the rows act on colliders already read and not on newly made ones.
    w.steps();
    for (const Case& c : cases) {
        c.change();
        // The ray comes before the step, so the distance shows what the query picks up by itself.
        auto hit = ray();
        EXPECT_NEAR(hit ? hit->distance : -1.f, c.distance, 1e-3f) << c.what;
        w.steps();
    }
    EXPECT_NEAR(bodyRay()->distance, 4.5f, 1e-3f);
    // A plain write with no fieldsChanged() is enough here because the collider belongs to a
    // Rigidbody: depth 5 puts the face at 5 - 2.5 = 2.5.
    body.size = {2, 2, 5};
    w.steps();
    EXPECT_NEAR(bodyRay()->distance, 2.5f, 1e-3f) << "a body's colliders are read every step";
}

TEST(PhysicsRaycast, TerrainIsHitFromAboveAtItsSampledHeight) {
    World w;
    // The object marks the terrain's corner, not its middle: a size of 100 spans -50 to 50 on x
    // and z.
    GameObject& g = w.object("terrain", {-50, 0, -50});
    auto* t = g.addComponent<TerrainCollider>();
    // Three samples a side over 100 units stand 50 apart, so the fifth of the nine heights lies at
    // x 0, z 0. Heights are fractions of the size's y: 0.5 of 20 gives 10.
    t->resolution = 3;
    t->size = {100, 20, 100};
    t->heights = {0, 0, 0, 0, 0.5f, 0, 0, 0, 0}; // a 10 m peak in the middle
    t->heightsChanged();
    w.steps();
    auto peak = Physics::Raycast({0, 100, 0}, {0, -1, 0}, 500);
    ASSERT_TRUE(peak);
    EXPECT_NEAR(peak->point.y, 10.f, 1e-3f);
    auto edge = Physics::Raycast({-49, 100, -49}, {0, -1, 0}, 500);
    ASSERT_TRUE(edge);
    // One unit in from the corner is a fiftieth of the way to the peak on both axes, a rise of at
    // most 10 / 50 = 0.2 however the cell is split into triangles, hence the wide tolerance.
    EXPECT_NEAR(edge->point.y, 0.f, 0.25f);
    // Halfway between the zero sample at x -50 and the peak at x 0, so the height is 5.
    auto side = Physics::Raycast({-25, 100, 0}, {0, -1, 0}, 500);
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->point.y, 5.f, 1e-2f);
    EXPECT_LT(side->normal.x, -0.1f) << "the slope faces away from the peak";
    EXPECT_FALSE(Physics::Raycast({0, -5, 0}, {0, 1, 0}, 500)) << "no hit from below";
    EXPECT_FALSE(Physics::Raycast({0, 100, 0}, {0, -1, 0}, 500, 1 << 6)) << "terrain on layer 0";
}

TEST(PhysicsRaycast, RaycastAllGivesEachColliderOnceNearestFirst) {
    World w;
    // Made before "a" though it is farther off, so the expected order proves sorting by distance
    // and not by creation. Its face at 8.5 lies just past the first call's limit of 8.4.
    w.box("c", {0, 0, 9}, {2, 2, 1});
    w.box("a", {0, 0, 3}, {2, 2, 1});
    w.box("trigger", {0, 0, 4}, {2, 2, 1}, 0, true);
    GameObject& m = w.object("mesh", {0, 0, 6});
    m.addComponent<MeshCollider>()->builtin = "cube";
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 8.4f);
    std::vector<std::string> got;
    for (auto& h : hits)
        got.push_back(h.gameObject->name());
    EXPECT_EQ(got, (std::vector<std::string>{"a", "mesh"}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f) << "the mesh's entry face, not its exit";
    // The longer reach adds "c" and the query flag adds the trigger, making 4. A mesh reported at
    // both its entry and its exit would make 5.
    EXPECT_EQ(
        Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, QueryTriggers::Collide)
            .size(),
        4u);
}

TEST(PhysicsLinecast, StopsAtTheSegmentsEnd) {
    World w;
    w.floor();
    auto below = Physics::Linecast({0, 5, 0}, {0, -5, 0}, 1 << 0);
    ASSERT_TRUE(below);
    // Measured in world units from the start, not as a fraction of the segment, which is 10 long.
    EXPECT_NEAR(below->distance, 5.f, 1e-3f);
    EXPECT_NEAR(below->normal.y, 1.f, 1e-3f);
    EXPECT_FALSE(Physics::Linecast({0, 5, 0}, {0, 0.1f, 0}));
    EXPECT_FALSE(Physics::Linecast({0, 5, 0}, {0, 5, 0})) << "an empty segment hits nothing";
}

TEST(PhysicsOverlap, SphereReturnsEveryColliderItMeetsInCreationOrder) {
    World w;
    w.floor();
    // Its lowest point, 1.5 - 0.5 = 1, is just the top of the query sphere at 0.5 + 0.5, so mere
    // touching counts. The floor at y 0 is met at the bottom in the same way.
    w.sphere("touching", {0, 1.5f, 0}, 0.5f);
    w.box("trigger", {0, 0.5f, 0}, {1, 1, 1}, 0, true);
    w.box("on 6", {0.5f, 0.5f, 0}, {0.2f, 0.2f, 0.2f}, 6);
    w.box("far", {0, 0, 5}, {1, 1, 1});
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0.5f, 0}, 0.5f)),
              (std::vector<std::string>{"floor", "touching", "on 6"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0.5f, 0}, 0.5f, Physics::AllLayers,
                                           QueryTriggers::Collide)),
              (std::vector<std::string>{"floor", "touching", "trigger", "on 6"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0.5f, 0}, 0.5f, 1 << 6)),
              (std::vector<std::string>{"on 6"}));
    // The trigger box surrounds both of these spheres but is ignored by default, so the floor
    // alone decides the result.
    EXPECT_TRUE(Physics::CheckSphere({0, 0.2f, 0}, 0.25f, 1 << 0));
    EXPECT_FALSE(Physics::CheckSphere({0, 0.3f, 0}, 0.25f, 1 << 0)) << "a gap of 5 cm";
    EXPECT_FALSE(Physics::CheckSphere({0, 0.2f, 0}, 0.25f, 1 << 5));
}

TEST(PhysicsOverlap, SphereInsideAColliderMeetsIt) {
    World w;
    w.box("room", {0, 0, 0}, {10, 10, 10});
    // The small sphere reaches none of the room's faces, which are 5 from the centre, so a
    // collider's inside counts as well as its surface.
    EXPECT_EQ(names(Physics::OverlapSphere({1, 1, 1}, 0.1f)), (std::vector<std::string>{"room"}));
}

TEST(PhysicsScenes, ANewSceneStartsFromAnEmptyWorld) {
    World w;
    w.box("old", {0, 0, 5}, {2, 2, 1});
    auto next = std::make_unique<Scene>(w.engine, "next");
    // Taken before the move below, which leaves next empty.
    Scene* s = next.get();
    w.engine.activateScene(std::move(next));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    GameObject& g = s->createObject("new");
    g.transform().setPosition({0, 0, 8});
    g.addComponent<BoxCollider>();
    EXPECT_STREQ(nameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1})), "new");
    // The count shows that the old box has left the physics system itself and was not merely
    // missed by the ray.
    EXPECT_EQ(w.physics.colliderCount(), 1u);
}
