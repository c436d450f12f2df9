// The greybox world as the story uses it: the scene loads in its starting state, the places
// stand on the navigation mesh, the roads join what part 3 opens and nothing more, the chase
// road meets the story's thresholds, the first bridge and the interiors are laid out as their
// scripts expect, and a second start reads the baked mesh from the cache.
#include "engine/app/application.hpp"
#include "engine/app/services.hpp"
#include "engine/core/core.hpp"
#include "engine/nav/navmesh.hpp"
#include "engine/nav/system.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using eng::NavPath;
using eng::PathStatus;
using eng::Vec3;

// The bit of layer 6, so a ray cast with this mask passes through objects on other layers.
constexpr int GroundMask = 1 << 6; // "Terreno"

// A fixed directory and not a new one for each world, so a mesh baked by one LoadedWorld can be
// read by the next, or by a later run while the temporary directory keeps it.
std::filesystem::path navCache() {
    return std::filesystem::temp_directory_path() / "ulb_world_navcache";
}

/// A headless engine with every service, the world scene loaded and its mesh baked.
struct LoadedWorld {
    eng::Engine engine{eng::EngineConfig{ULB_SOURCE_DIR, 0.02f}};
    // Tells how the load ended. A failure ends the constructor early, so callers must check this
    // before they touch the scene or the mesh.
    eng::Status status;

    /// `scene` is a scene name, or empty for the world's own file loaded as a scene.
    explicit LoadedWorld(const std::string& scene = {}) {
        // Comes before the services and the scene, as the layer names it loads have to be known by
        // then.
        if (auto project = eng::loadProject(ULB_SOURCE_DIR); !project) { // the layer names
            status = project.status();
            return;
        }
        eng::ServiceOptions o;
        o.navCache = navCache();
        auto services = eng::installServices(engine, o);
        if (!services) {
            status = services.status();
            return;
        }
        // A named scene goes through the engine's own loading; the world's file is loaded by hand
        // below, because it is normally a part of another scene.
        if (!scene.empty()) {
            status = engine.loadSceneNow(scene);
            return;
        }
        auto world = std::make_unique<eng::Scene>(engine, "World");
        // The scene is filled before it becomes the active one, and handed over to the engine only
        // if the load succeeded.
        status = engine.loader().loadInto(*world,
                                          std::string(ULB_SOURCE_DIR) + "/scenes/world/world.json");
        if (status) engine.activateScene(std::move(world));
    }
    eng::NavMeshSystem& nav() { return *engine.system<eng::NavMeshSystem>(); }
    // Dereferences without a check, so a test must first make sure that nav().mesh() is not null.
    const eng::NavMesh& mesh() { return *nav().mesh(); }
    // Returns the first object of that name in scene order, or nullptr. It finds inactive objects
    // too, which the tests of blockers need.
    eng::GameObject* byName(const std::string& name) {
        for (eng::GameObject* g : engine.scene()->allObjects())
            if (g->name() == name) return g;
        return nullptr;
    }
    // Copies the path to out whatever the status, so a caller has to check for Complete before
    // relying on its corners.
    PathStatus path(const Vec3& from, const Vec3& to, NavPath* out = nullptr) {
        NavPath p;
        PathStatus s = mesh().computePath(from, to, p);
        if (out) *out = p;
        return s;
    }
};

// Leaves the height out, so that a point a little above or below the mesh still counts as being on
// it; expectOnMesh limits the height separately.
float horizontal(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// One world serves all the tests of this suite. A test that adds or changes an object must
// therefore undo it, as the capsule walk does with its Walker.
class WorldScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() { world = std::make_unique<LoadedWorld>(); }
    static void TearDownTestSuite() { world.reset(); }
    // Runs before each test: if the load failed, each one fails here with the reason and its body,
    // which uses the mesh, is not run.
    void SetUp() override {
        ASSERT_TRUE(world->status.ok()) << world->status.message();
        ASSERT_NE(world->nav().mesh(), nullptr) << "the world bakes a navigation mesh";
    }
    static std::unique_ptr<LoadedWorld> world;
};
std::unique_ptr<LoadedWorld> WorldScene::world;

// The starting point of the reachability checks: a place counts as open if a path from here gets
// all the way to it.
const Vec3 TavernDoor{316.5f, 56, 1545};

enum class From { Tavern, Nowhere }; // Nowhere: on the mesh, but shut off at the start
// A point to look for on the mesh, together with whether it can be walked to in the scene's
// starting state.
struct Place {
    const char* name;
    Vec3 point;
    From reach;
    float tolerance = 0.5f; // metres the nearest mesh point may lie away horizontally
};

// The key points of the layout. Part 3 opens everything on the near side of the great river
// except what a gate or blocker still closes; the fort and home pockets need the boat or the
// ferry. Points on a closed door or gate leaf are checked with a metre's slack.
const Place Places[] = {
    {"tavern door", TavernDoor, From::Tavern},
    {"tavern exit arrival", {313, 56, 1545}, From::Tavern},
    {"village square", {296, 56, 1543}, From::Tavern},
    {"first bridge, middle", {390, 56.05f, 1545}, From::Tavern},
    {"F1 fork", {650, 57, 1545}, From::Tavern},
    {"deer spot", {690, 57, 1563}, From::Tavern},
    {"Santo Antonio west gate", {842, 60, 1450}, From::Tavern},
    {"Santo Antonio plaza", {905, 60, 1395}, From::Tavern},
    {"phonograph on the bandstand", {905, 60.6f, 1392}, From::Tavern},
    {"Santo Antonio exit S", {890, 60, 1330}, From::Tavern},
    {"Santo Antonio exit SE", {975, 60, 1345}, From::Tavern},
    {"Santo Antonio exit E", {980, 60, 1400}, From::Tavern},
    {"Santo Antonio exit NE", {965, 60, 1450}, From::Tavern},
    {"big gate", {1110, 62, 1400}, From::Tavern, 1.0f},
    {"small port, west landing", {1228, 46, 1400}, From::Nowhere},
    {"small port, east landing", {1314, 46, 1400}, From::Nowhere},
    {"Merchants' Village", {1060, 62, 1560}, From::Tavern},
    {"port", {1200, 47, 1650}, From::Tavern},
    {"dock", {1235, 45, 1649.5f}, From::Tavern},
    {"J1", {880, 60, 1290}, From::Tavern},
    {"J4", {800, 59, 1252}, From::Tavern},
    {"SP10", {790, 60, 1150}, From::Tavern},
    {"SP11", {745, 63, 1050}, From::Tavern},
    {"cemetery gate", {760, 58, 1268}, From::Tavern, 1.0f},
    {"crypt door", {707, 58, 1270}, From::Nowhere},
    {"tribe front door", {700, 64, 1015}, From::Tavern, 1.0f},
    {"tribe breach", {661, 64, 975}, From::Tavern},
    {"tribe centre", {700, 64, 975}, From::Tavern},
    {"tribe east gate", {740, 64, 975}, From::Tavern},
    {"grandmother's hut", {830, 62, 965}, From::Nowhere},
    {"old campsite", {905, 62, 1150}, From::Tavern},
    {"plantation yard", {760, 59, 1365}, From::Tavern},
    {"mission junction SP6", {1010, 60, 1245}, From::Tavern},
    {"cathedral gate", {1050, 61, 1252}, From::Tavern},
    {"church door", {1060, 61, 1282}, From::Tavern},
    {"nun's path post SP14", {1062, 60, 1243}, From::Tavern},
    {"ravine rim", {1062, 57, 1162}, From::Tavern},
    {"nun on the ravine floor", {1062, 51, 1153}, From::Nowhere},
    {"J3", {1160, 61, 1230}, From::Tavern},
    {"fort bridge, west edge", {1238, 48, 1160}, From::Tavern},
    {"madman's post", {1168, 66, 1086}, From::Tavern},
    {"fort jetty", {1308, 45.3f, 1122}, From::Nowhere},
    {"fort courtyard", {1370, 50, 1100}, From::Nowhere},
    {"fort keep", {1386, 50, 1094}, From::Nowhere},
    {"trading house", {1420, 52, 1460}, From::Nowhere},
    {"creature's old house", {1470, 52, 1330}, From::Nowhere},
};

struct Station {
    Vec3 point;
    float yaw;
};
const Station Stations[] = {{{722, 63, 1034}, 0},    {{1022, 60, 1240}, 90}, {{1168, 47, 1628}, 90},
                            {{1205, 49, 1195}, 135}, {{785, 58, 1250}, 270}, {{870, 60, 1440}, 135},
                            {{1060, 62, 1405}, 90}};

// Outdoor doors of the interiors (2-11); the tavern's is the first place above.
const std::pair<int, Vec3> InteriorDoors[] = {
    {2, {925, 60, 1418}},   {3, {707, 58, 1270}}, {4, {872, 60, 1405}}, {5, {943, 60, 1380}},
    {6, {890, 60, 1369}},   {7, {762, 59, 1378}}, {8, {736, 59, 1350}}, {9, {950, 60, 1425}},
    {10, {1060, 61, 1282}}, {11, {935, 60, 1359}}};

// Where the story's characters stand and its scenes walk the player (the outdoor marks and
// those of the interiors): each must lie on the mesh, or a walk there never ends.
struct Mark {
    const char* name;
    Vec3 point;
};
// Marks with x near 2400 lie inside the interiors, whose rooms sit at z = 50 + 150 * i: the
// veteran's at 350 is interior 2, the crypt's at 500 is 3, and the nave's at about 1550 is 10.
const Mark StoryMarks[] = {
    {"NPC2 (village)", {335, 56, 1531}},
    {"NPC3 (square)", {300, 56, 1538}},
    {"NPC4", {356, 56, 1540}},
    {"NPC5", {370, 56, 1549}},
    {"NPC1 (harbour road)", {520, 56.5f, 1548}},
    {"barking dog", {346, 56, 1556}},
    {"chickens", {289, 56, 1548}},
    {"deer scene start", {688, 57, 1561}},
    {"fawn", {691, 57, 1563}},
    {"doe", {695, 57.3f, 1566}},
    {"first flee point", {645, 57, 1552}},
    {"ambush trigger 1", {715, 57.8f, 1511}},
    {"ambush trigger 2", {742, 58.2f, 1499}},
    {"ambush trigger 3", {768, 58.7f, 1488}},
    {"creature point 1", {706, 58, 1492}},
    {"creature point 2", {752, 59, 1520}},
    {"creature point 3", {775, 58.8f, 1470}},
    {"party NPC point", {980, 60, 1400}},
    {"dog to pet", {915, 60, 1372}},
    {"cat scare", {858, 60, 1398}},
    {"secret ending spawn", {910, 60, 1392}},
    {"achievement 13", {1075, 61.5f, 1420}},
    {"ambush 3", {1040, 61.5f, 1410}},
    {"final dialogue", {1150, 61, 1400}},
    {"MV woman", {1050, 62, 1552}},
    {"MV NPC 1", {1075, 62, 1568}},
    {"MV NPC 3", {1042, 62, 1575}},
    {"MV NPC 4", {1062, 62, 1542}},
    {"MV runner", {1045, 62, 1590}},
    {"ambush 4", {1000, 60, 1618}},
    {"port arrival", {1165, 47, 1630}},
    {"port wrong way", {1200, 47, 1712}},
    {"cemetery stone 1", {772, 58, 1258}},
    {"cemetery stone 2", {768, 58, 1274}},
    {"cemetery arrival", {772, 58, 1265}},
    {"ambush 1", {785, 58, 1258}},
    {"tribe door attempt", {700, 64, 1018}},
    {"tribe arrival", {708, 63.5f, 1030}},
    {"rope landing", {735, 64, 988}},
    {"tribe scene walk", {700, 64, 978}},
    {"player tied", {690, 64, 962}},
    {"warrior marks", {694, 64, 966}},
    {"warrior marks 2", {686, 64, 970}},
    {"warrior marks 3", {697, 64, 970}},
    {"after the tribe scene", {702, 64, 990}},
    {"warrior", {716, 64, 960}},
    {"first warrior", {706, 64, 960}},
    {"second warrior", {694, 64, 958}},
    {"tribe cat", {686, 64, 994}},
    {"grandmother walk 1", {816, 62, 967}},
    {"grandmother walk 2", {825, 62, 966}},
    {"grandmother", {828, 62, 965}},
    {"cathedral scene", {1052, 61, 1266}},
    {"priest walk", {1056, 61, 1271}},
    {"first priest", {1060, 61, 1279}},
    {"nun", {1072, 61, 1266}},
    {"cathedral box", {1050, 61, 1253}},
    {"road NPC west", {940, 60, 1246}},
    {"road NPC east", {1135, 61, 1236}},
    {"cross C4", {1100, 60.5f, 1240}},
    {"fort bridge walk", {1236, 48, 1161}},
    {"fort bridge scene", {1215, 50, 1180}},
    {"madman walk", {1164, 65, 1100}},
    {"madman 1", {1167, 66, 1092}},
    {"madman 2", {1159, 66, 1090}},
    {"madman", {1168, 66, 1086}},
    {"photo", {906, 62, 1148}},
    {"campsite wrong way", {905, 62, 1100}},
    {"plantation NPC", {785, 59, 1360}},
    {"fort arrival", {1322, 46, 1118}},
    {"neutral scene", {1395, 52, 1452}},
    {"neutral walk 1", {1408, 52, 1458}},
    {"neutral walk 2", {1428, 52, 1472}},
    {"neutral walk 3", {1446, 52, 1458}},
    {"neutral walk 4", {1430, 52, 1444}},
    {"creature walk", {1428, 52, 1446.5f}},
    {"creature run", {1470, 52, 1505}},
    {"good ending scene", {1455, 52, 1345}},
    {"good ending player", {1455, 52, 1318}},
    {"good ending creature", {1482, 52, 1336}},
    {"final supplies", {1454, 52, 1315}},
    {"home wrong way N", {1445, 52, 1530}},
    {"home wrong way E", {1580, 53, 1400}},
    {"secret ending loft", {880, 66, 1432}},
    {"tavern: Darive's end", {2398, 60, 201}},
    {"tavern: Don Fernando", {2406, 60, 196}},
    {"veteran scene", {2399, 60, 350}},
    {"veteran walk", {2402, 60, 350}},
    {"veteran", {2405, 60, 350}},
    {"crypt scene", {2399, 60, 500}},
    {"crypt walk 1", {2402, 60, 500}},
    {"crypt walk 2", {2404, 60, 503}},
    {"keepers", {2406, 60, 499}},
    {"nave: player", {2400, 60.5f, 1548}},
    {"nave: final", {2396, 60, 1550}},
    {"nave: priest", {2403, 60, 1548}},
};

// Takes the mesh point nearest to p and limits how far it lies to the side and in height, each
// with its own bound.
void expectOnMesh(const eng::NavMesh& mesh, const std::string& what, const Vec3& p,
                  float tolerance) {
    eng::NavPoint n = mesh.nearest(p);
    // The position below means something only for a valid point. A failure leaves this helper
    // alone, so the caller's loop still checks the remaining points.
    ASSERT_TRUE(n.valid()) << what << ": no mesh near " << eng::math::toString(p);
    EXPECT_LE(horizontal(n.position, p), tolerance)
        << what << ": nearest mesh point " << eng::math::toString(n.position);
    // A separate bound for the height, or mesh on another level straight above or below would pass
    // for the right one.
    EXPECT_LE(std::abs(n.position.y - p.y), 2.f) << what;
}

TEST_F(WorldScene, KeyPointsStationsDoorsAndStoryMarksLieOnTheNavigationMesh) {
    for (const Place& p : Places)
        expectOnMesh(world->mesh(), p.name, p.point, p.tolerance);
    for (size_t i = 0; i < std::size(Stations); ++i)
        expectOnMesh(world->mesh(), "horse station " + std::to_string(i), Stations[i].point, 0.5f);
    for (auto& [i, door] : InteriorDoors)
        expectOnMesh(world->mesh(), "door of interior " + std::to_string(i), door, 0.5f);
    for (const Mark& m : StoryMarks)
        expectOnMesh(world->mesh(), m.name, m.point, 0.5f);
}

// Relies on the three path results: Complete reaches the point, Partial ends short of it because
// something shuts it off, and Invalid yields no usable path.
TEST_F(WorldScene, FromTheTavernEveryOpenPlaceIsReachableAndThePocketsAreNot) {
    for (const Place& p : Places) {
        PathStatus s = world->path(TavernDoor, p.point);
        // A tolerance above 0.5 marks a point on a closed gate or door leaf, such as the big gate.
        // The path may stop in front of it, so only Invalid is ruled out there.
        if (p.reach == From::Tavern && p.tolerance <= 0.5f)
            EXPECT_EQ(s, PathStatus::Complete) << p.name;
        else if (p.reach == From::Tavern)
            EXPECT_NE(s, PathStatus::Invalid) << p.name;
        else
            EXPECT_EQ(s, PathStatus::Partial) << p.name << " is shut off at the start";
    }
    for (size_t i = 0; i < std::size(Stations); ++i)
        EXPECT_EQ(world->path(TavernDoor, Stations[i].point), PathStatus::Complete)
            << "horse station " << i << " stands on the near side";
    // Interior 3's door is the same point as the crypt door among the places, which is listed
    // there as shut off.
    for (auto& [i, door] : InteriorDoors)
        EXPECT_EQ(world->path(TavernDoor, door),
                  i == 3 ? PathStatus::Partial : PathStatus::Complete)
            << "door of interior " << i << (i == 3 ? " (inside the closed cemetery)" : "");
}

// Walks the path's segments in order and returns z where one first meets the line of constant x,
// or nothing if none does. From (830, 1450) to (840, 1460), the crossing of x 835 is at 1450 + 10
// * 5 / 10 = 1455.
std::optional<float> firstCrossingZ(const std::vector<Vec3>& corners, float x) {
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        const Vec3 &a = corners[i], &b = corners[i + 1];
        // The product is negative when the ends lie on opposite sides and zero when one touches
        // the line. A segment of constant x is skipped, as it would divide by zero.
        if ((a.x - x) * (b.x - x) <= 0 && a.x != b.x)
            return a.z + (b.z - a.z) * (x - a.x) / (b.x - a.x);
    }
    return std::nullopt;
}

TEST_F(WorldScene, ChaseRoadMeetsTheFirstAppearanceAndArrivalThresholds) {
    // Whatever way the player takes along the fenced road, these hold (the walls of the
    // corridor leave no other), so the nav path stands for every walk.
    NavPath path;
    ASSERT_EQ(world->path({650, 57, 1545}, {905, 60, 1395}, &path), PathStatus::Complete);
    auto atArrival = firstCrossingZ(path.corners, 835);
    // The value is read below, so a path that never reaches x 835 has to stop the test here.
    ASSERT_TRUE(atArrival);
    EXPECT_LT(*atArrival, 1456) << "the road crosses x 835 south of z 1456";
    EXPECT_GT(*atArrival, 1449) << "and 8 m before the west gate";
    // The first appearance: x > 672.5 and z < 1530.2, reached on the chase road.
    bool entered = false;
    // Samples each segment in hundredths, because the road may enter the region between two
    // corners. The outer loop ends with the first point found, as only the entry matters.
    for (size_t i = 0; i + 1 < path.corners.size() && !entered; ++i)
        for (float t = 0; t <= 1; t += 0.01f) {
            Vec3 p = path.corners[i] + (path.corners[i + 1] - path.corners[i]) * t;
            if (p.x > 672.5f && p.z < 1530.2f) {
                // An entry at x 690 or beyond would mean that the player is well along the road
                // before the first appearance can happen.
                EXPECT_LT(p.x, 690) << "entered early on the chase road";
                entered = true;
                break;
            }
        }
    EXPECT_TRUE(entered);
    // The fork and the deer road stay outside the region.
    NavPath deer;
    // This path begins at the same fork as the chase road, so it shows that turning towards the
    // deer does not set off the appearance.
    ASSERT_EQ(world->path({650, 57, 1545}, {690, 57, 1563}, &deer), PathStatus::Complete);
    for (const Vec3& c : deer.corners)
        EXPECT_FALSE(c.x > 672.5f && c.z < 1530.2f);
}

// The player's capsule (as in the player's scene) walks the mesh's path from the tavern door
// over the first bridge to the plaza: the colliders let through what the mesh promises.
TEST_F(WorldScene, PlayerCapsuleWalksFromTheTavernOverTheBridgeToThePlaza) {
    NavPath path;
    ASSERT_EQ(world->path(TavernDoor, {905, 60, 1395}, &path), PathStatus::Complete);
    eng::GameObject& body = world->engine.scene()->createObject("Walker");
    // The layer decides what the capsule collides with, so it has to be the player's for the walk
    // to meet the same obstacles.
    body.setLayer(12); // "Player"
    auto* capsule = body.addComponent<eng::CharacterController>();
    capsule->center = {0, 0.9f, 0};
    capsule->height = 1.8f;
    capsule->radius = 0.3f;
    capsule->stepOffset = 0.35f;
    capsule->slopeLimit = 50;
    // Starts 5 cm above the mesh point, so the capsule does not begin sunk into the floor.
    body.transform().setPosition(path.corners.front() + Vec3(0, 0.05f, 0));
    world->engine.step(0.02f);
    // Starts far above any real height, so the first sample on the bridge replaces it. It would
    // also pass the final check if no sample were taken, which is why crossedBridge is checked as
    // well.
    float lowest = 1e9f;
    bool crossedBridge = false;
    // Corner 0 is where the capsule already stands, so the walk begins with corner 1.
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vec3 target = path.corners[i];
        // 4000 moves of at most 0.25 cover up to 1000 m for each corner, so the bound ends the
        // loop only when the capsule is stuck.
        for (int n = 0; n < 4000 && horizontal(body.transform().position(), target) > 0.3f; ++n) {
            Vec3 p = body.transform().position();
            Vec3 d = target - p;
            d.y = 0;
            // The last move is shortened so as not to overshoot the corner. The loop runs only
            // while the distance is above 0.3, so d is never zero when it is normalised.
            const float step = std::min(0.25f, glm::length(d));
            // The downward part presses the capsule to the ground with each move, so it follows
            // slopes and steps down and would drop through a gap in the deck.
            capsule->Move(glm::normalize(d) * step + Vec3(0, -0.3f, 0));
            p = body.transform().position();
            // The ten pieces of the bridge span x 380 to 400; heights elsewhere on the road are of
            // no interest here.
            if (p.x > 380 && p.x < 400) {
                crossedBridge = true;
                lowest = std::min(lowest, p.y);
            }
        }
        // Looser than the 0.3 that ends the loop, so a corner reached normally passes and one
        // given up for lack of moves does not.
        ASSERT_LT(horizontal(body.transform().position(), target), 0.5f)
            << "stuck at " << eng::math::toString(body.transform().position()) << " on the way to "
            << eng::math::toString(target);
    }
    EXPECT_TRUE(crossedBridge);
    EXPECT_GT(lowest, 55.9f) << "on the deck all the way";
    EXPECT_LT(horizontal(body.transform().position(), {905, 60, 1395}), 0.5f);
    // The world is shared, so the walker must be gone before the next test; the step after this
    // lets the destruction take effect.
    eng::Destroy(body);
    world->engine.step(0.02f);
}

TEST_F(WorldScene, FirstBridgeIsTenPiecesWestToEastWithItsBlockerAndTrigger) {
    eng::GameObject* parent = world->byName("PuenteRotoParent");
    ASSERT_NE(parent, nullptr);
    std::vector<eng::Rigidbody*> pieces;
    std::vector<eng::GameObject*> all = world->engine.scene()->allObjects(); // scene order
    // Climbs from each object towards the root and keeps those that meet the bridge's parent on
    // the way. Collecting in scene order matters, because the checks below take index k as the
    // place from west to east.
    for (eng::GameObject* g : all)
        for (eng::Transform* t = &g->transform(); t; t = t->parent())
            if (t == &parent->transform()) {
                if (auto* rb = g->get<eng::Rigidbody>()) pieces.push_back(rb);
                break;
            }
    ASSERT_EQ(pieces.size(), 10u);
    // Each piece is 2 m long and starts where the one before ends: piece 3 spans x 386 to 388, and
    // piece 9 ends at 400.
    for (size_t k = 0; k < pieces.size(); ++k) {
        // Kinematic pieces stay in place under the player until something lets them fall.
        EXPECT_TRUE(pieces[k]->isKinematic);
        auto* box = pieces[k]->gameObject().get<eng::BoxCollider>();
        ASSERT_NE(box, nullptr) << "piece " << k;
        const float x = pieces[k]->transform().position().x;
        EXPECT_NEAR(x - box->size.x / 2, 380 + 2 * float(k), 0.01f) << "piece " << k;
        EXPECT_NEAR(x + box->size.x / 2, 382 + 2 * float(k), 0.01f) << "piece " << k;
    }
    eng::GameObject* blocker = world->byName("PuenteRotoBloqueador");
    ASSERT_NE(blocker, nullptr);
    // Inactive at the start, or it would close the bridge to the player coming from the tavern.
    EXPECT_FALSE(blocker->activeSelf());
    // The blocker's extent is read from its scale, while the pieces and the trigger are measured
    // by their collider size.
    const Vec3 bp = blocker->transform().position(), bs = blocker->transform().localScale();
    // Its west face lies at x 400, exactly where the last piece ends, so no gap is left between
    // them.
    EXPECT_NEAR(bp.x - bs.x / 2, 400, 0.01f);
    EXPECT_NEAR(bp.x + bs.x / 2, 400.3f, 0.01f);
    eng::GameObject* trigger = world->byName("PuenteRotoController");
    ASSERT_NE(trigger, nullptr);
    auto* volume = trigger->get<eng::BoxCollider>();
    // Checked together, because the size is read next and a solid collider in this place would be
    // a wall across the road.
    ASSERT_TRUE(volume && volume->isTrigger);
    const Vec3 c = trigger->transform().position();
    // The volume begins 4 m before the first piece and ends 10 m after the last, so the player is
    // inside it for the whole crossing.
    EXPECT_NEAR(c.x - volume->size.x / 2, 376, 0.01f);
    EXPECT_NEAR(c.x + volume->size.x / 2, 410, 0.01f);
    EXPECT_NEAR(c.z - volume->size.z / 2, 1540, 0.01f);
    EXPECT_NEAR(c.z + volume->size.z / 2, 1550, 0.01f);
    EXPECT_NEAR(c.y - volume->size.y / 2, 55, 0.01f);
    EXPECT_NEAR(c.y + volume->size.y / 2, 61, 0.01f);
    // The player who trips x 402 stands on the east abutment.
    auto hit = eng::Physics::Raycast({402, 58, 1545}, {0, -1, 0}, 5);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 56.05f, 0.05f);
}

TEST_F(WorldScene, StartsInTheStateThePlayBegins) {
    struct Expect {
        const char* name;
        bool active;
    } const states[] = {{"PuenteRotoBloqueador", false},
                        {"ParedesBloqueadorasSantoAntonio", false},
                        {"BloqCaminoSantoAntonio", false},
                        {"BloqueadorAbuela", true},
                        {"puertaFinal", true},
                        {"PuertaTribu", true},
                        {"BloqueadorSalidaTaberna", false}};
    for (const Expect& e : states) {
        eng::GameObject* g = world->byName(e.name);
        ASSERT_NE(g, nullptr) << e.name;
        // Reads the object's own flag, which does not depend on whether its parents are active.
        EXPECT_EQ(g->activeSelf(), e.active) << e.name;
    }
    eng::GameObject* walls = world->byName("ParedesBloqueadorasSantoAntonio");
    EXPECT_EQ(walls->transform().childCount(), 4u) << "the S, SE, E and NE exits";
}

TEST_F(WorldScene, InteriorsAreRoofedIslandsFarFromTheStations) {
    const char* names[] = {"TabernaObj",         "CasaVeteranoObj",    "CriptaObj",
                           "CasaBebedorObj",     "CasaParejaObj",      "CasaMujerObj",
                           "CasaPlantacion1Obj", "CasaPlantacion2Obj", "CasaFamiliaObj",
                           "CatedralObject",     "CasaNinoObj"};
    for (int i = 1; i <= 11; ++i) {
        // The names stand in the order of the interiors, counted from 1, so interior i is at index
        // i - 1.
        SCOPED_TRACE(names[i - 1]);
        eng::GameObject* room = world->byName(names[i - 1]);
        ASSERT_NE(room, nullptr);
        EXPECT_TRUE(room->activeInHierarchy()) << "baked into the mesh at load";
        // The rooms stand in a row 150 m apart: the first at z 200, the second at 350 and the
        // last, number 11, at 1700.
        const float z = 50 + 150 * float(i);
        const Vec3 arrival{2394, 60, z}, door{2392, 60, z};
        // Cast from high above with the ground mask, so it has to pass through the roof and stop
        // at the floor. A roof on the ground layer would be hit first and fail the height check.
        auto floor = eng::Physics::Raycast(arrival + Vec3(0, 300, 0), {0, -1, 0}, 500, GroundMask);
        ASSERT_TRUE(floor) << "a floor on the ground layer";
        EXPECT_NEAR(floor->point.y, 60, 0.01f);
        // Starts 1 m above the floor, so as not to hit it, and carries no mask, since the roof may
        // be on another layer.
        EXPECT_TRUE(eng::Physics::Raycast(arrival + Vec3(0, 1, 0), {0, 1, 0}, 12))
            << "a roof over the arrival point";
        expectOnMesh(world->mesh(), "arrival", arrival, 0.5f);
        // The target lies 0.6 m inside the door, at x 2392.6, as the door's own line is where the
        // walkable floor can end.
        EXPECT_EQ(world->path(arrival, door + Vec3(0.6f, 0, 0)), PathStatus::Complete);
        EXPECT_EQ(world->path(arrival, TavernDoor), PathStatus::Partial) << "its own island";
        // The arrival point must be more than 80 m from each horse station, so that nobody indoors
        // counts as being near one.
        for (const Station& s : Stations)
            EXPECT_GT(glm::distance(s.point, arrival), 80);
    }
}

TEST_F(WorldScene, EveryPlaceHasGroundLayerUnderIt) {
    // The rescue ray of fallen bodies: from 300 m above, 500 m down on the ground layer.
    for (const Place& p : Places) {
        auto hit = eng::Physics::Raycast(p.point + Vec3(0, 300, 0), {0, -1, 0}, 500, GroundMask);
        ASSERT_TRUE(hit) << p.name;
        // The ray reports the first ground it meets, so a ground-layer roof or ledge above a place
        // would fail here as well as a missing floor.
        EXPECT_LT(std::abs(hit->point.y - p.point.y), 0.6f) << p.name;
    }
}

// With the town's exit walls up (parts 0-2) the road from the tavern ends in Santo Antonio;
// with the chase road still closed (part 1, before the deer) it ends at the fork.
TEST(WorldContainment, EarlyPartsKeepToTheChaseRoadAndTheTown) {
    // Loads a world of its own, because the blockers it raises would spoil the one shared by the
    // suite above.
    LoadedWorld w;
    ASSERT_TRUE(w.status.ok()) << w.status.message();
    w.byName("ParedesBloqueadorasSantoAntonio")->SetActive(true);
    // Raising the walls does not change a mesh that is already built. This call makes the system
    // build it again from the scene as it now stands, and must follow each change.
    w.nav().sceneLoaded(*w.engine.scene());
    ASSERT_NE(w.nav().mesh(), nullptr);
    EXPECT_EQ(w.path(TavernDoor, {905, 60, 1395}), PathStatus::Complete);
    EXPECT_EQ(w.path(TavernDoor, {690, 57, 1563}), PathStatus::Complete);
    // Points beyond the walls, among them J1, the plantation yard, the Merchants' Village and the
    // port, which are all open in the world's starting state.
    for (const Vec3& p :
         {Vec3{880, 60, 1290}, Vec3{760, 59, 1365}, Vec3{1060, 62, 1560}, Vec3{1200, 47, 1650},
          Vec3{1010, 60, 1245}, Vec3{820, 60, 1540}, Vec3{730, 58.5f, 1482}})
        EXPECT_EQ(w.path(TavernDoor, p), PathStatus::Partial) << eng::math::toString(p);
    // Raised on top of the town walls, which stay up, so the second mesh has both barriers.
    w.byName("BloqCaminoSantoAntonio")->SetActive(true);
    w.nav().sceneLoaded(*w.engine.scene());
    EXPECT_EQ(w.path(TavernDoor, {690, 57, 1563}), PathStatus::Complete) << "the deer road";
    EXPECT_EQ(w.path(TavernDoor, {740, 58, 1500}), PathStatus::Partial) << "the chase road";
}

TEST(WorldCache, SecondStartReadsTheBakedMesh) {
    {
        // The inner block destroys the first engine before the second starts, so the cache on disk
        // is what links them. Whether this first one bakes or reads the cache itself does not
        // matter.
        LoadedWorld first;
        ASSERT_TRUE(first.status.ok());
    }
    LoadedWorld second;
    ASSERT_TRUE(second.status.ok()) << second.status.message();
    EXPECT_TRUE(second.nav().lastBuild().fromCache);
    // A mesh read from the cache but without polygons would pass the check above, so the size is
    // checked too.
    EXPECT_GT(second.nav().lastBuild().polys, 0);
}

TEST(MainScene, LoadsWithTheWorld) {
    LoadedWorld main("Main");
    ASSERT_TRUE(main.status.ok()) << main.status.message();
    // Looks up an id and not a name, here one that belongs to the included world file.
    ASSERT_NE(main.engine.scene()->findById("world.navigation"), nullptr)
        << "scenes/Main.json includes world/world.json";
    EXPECT_NE(main.nav().mesh(), nullptr);
    EXPECT_NE(main.byName("TabernaObj"), nullptr);
}

} // namespace
