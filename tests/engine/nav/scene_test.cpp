// Scene loading: a NavMeshSurface in the scene data makes the system bake (or reuse) the
// scene's mesh, and the scene's agents attach to it.
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/nav/agent.hpp"
#include "engine/nav/surface.hpp"
#include "engine/nav/system.hpp"
#include "fixture.hpp"
#include "temp_dir.hpp"

using namespace eng;
using namespace navtest;

namespace {

// Drives a whole Engine from scene files written to a temporary folder. Loading a scene with a
// NavMeshSurface makes the NavMeshSystem ask its geometry source for triangles, then bake them or
// read the mesh from "navcache"; the Walker's agent then attaches to the result. By default the
// source here returns the fixture ground whatever the scene holds, and some tests put in their
// own. Tests follow the outcome through nav->mesh(), lastBuild() and buildPending(), and collect
// logged errors to show that a load was quiet or complained once.
class NavScene : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path / "scenes");
        engine = std::make_unique<Engine>(EngineConfig{dir.path});
        nav = &engine->addSystem(std::make_unique<NavMeshSystem>(dir.path / "navcache"));
        // Set before any scene is loaded, so the first bake already uses the fixture ground
        // instead of the scene's colliders.
        nav->setGeometrySource([this](Scene&, const NavMeshSurface& s) {
            surfaceSeen = &s;
            return fixtureGeometry();
        });
        previous = Log::setSink([this](LogLevel l, const std::string& line) {
            if (l >= LogLevel::Error) errors.push_back(line);
        });
    }
    // The engine goes first, while the sink can still take what it logs on the way down. The sink
    // itself writes into this fixture and must not outlive it.
    void TearDown() override {
        engine.reset();
        Log::setSink(previous);
    }
    void writeScene(const std::string& name, const std::string& objects) {
        writeFile(dir.path / "scenes" / (name + ".json"), "{ \"objects\": [" + objects + "] }");
    }
    // Looks the agent up anew on each call, because a load or reload replaces the scene's objects
    // and a kept pointer would dangle.
    NavMeshAgent* agent() {
        GameObject* g = engine->scene()->findObject("Walker");
        return g ? g->get<NavMeshAgent>() : nullptr;
    }

    TempDir dir;
    std::unique_ptr<Engine> engine;
    // Owned by the engine, so it is valid only as long as that engine.
    NavMeshSystem* nav = nullptr;
    // Points into the scene of the latest bake; read it before another scene is loaded.
    const NavMeshSurface* surfaceSeen = nullptr;
    std::vector<std::string> errors;
    Log::Sink previous;
};

// The walker starts at (10, 0, 0), the same spot as EastOfWall, so it stands on the mesh from the
// start.
const char* WalkerJson = R"({ "id": "walker", "name": "Walker", "position": [10, 0, 0],
      "components": [ { "type": "NavMeshAgent", "speed": 2, "stoppingDistance": 0.5 } ] })";

TEST_F(NavScene, LoadBakesWithTheSurfaceSettingsAndReloadReusesTheMesh) {
    writeScene("level", std::string(R"({ "id": "ground", "name": "Ground",
      "components": [ { "type": "NavMeshSurface", "agentRadius": 0.75, "tileSize": 64,
                        "layerMask": 3 } ] },)") +
                            WalkerJson);
    ASSERT_TRUE(engine->loadSceneNow("level").ok());
    ASSERT_TRUE(nav->mesh());
    ASSERT_TRUE(surfaceSeen);
    EXPECT_EQ(surfaceSeen->layerMask, 3);
    EXPECT_FLOAT_EQ(nav->mesh()->settings().agentRadius, 0.75f);
    EXPECT_EQ(nav->mesh()->settings().tileSize, 64);
    EXPECT_FALSE(nav->lastBuild().fromCache);

    ASSERT_TRUE(agent());
    EXPECT_TRUE(agent()->isOnNavMesh()) << "attached after the bake";
    EXPECT_FLOAT_EQ(agent()->speed, 2);
    // The goal is 5 m away and the agent stops 0.5 m short. At 2 m/s those 4.5 m take about 2.25
    // s, and 240 steps of 1/60 s give it 4 s.
    ASSERT_TRUE(agent()->setDestination(EastOfWall + Vec3(0, 0, 5)));
    for (int i = 0; i < 240; ++i)
        engine->step(1.f / 60);
    EXPECT_NEAR(agent()->remainingDistance(), 0.5f, 0.05f);

    engine->reloadScene();
    engine->step(1.f / 60);
    ASSERT_TRUE(nav->mesh());
    EXPECT_TRUE(nav->lastBuild().fromCache);
    EXPECT_TRUE(agent()->isOnNavMesh());
    // The reloaded agent is a new one: it attaches to the mesh, but the old destination is not
    // carried over.
    EXPECT_FALSE(agent()->hasPath());
    EXPECT_TRUE(errors.empty());
}

// A scene activated at a frame's end (as background loads do) gets its mesh at the start of
// the next frame, in the input phase, before any Start; an agent woken with the scene attaches
// then. Asked for earlier, the mesh is built at once.
TEST_F(NavScene, MeshOfASceneActivatedAtFrameEndIsInstalledBeforeTheNextStart) {
    writeScene("level", std::string(R"({ "id": "ground", "name": "Ground",
      "components": [ { "type": "NavMeshSurface" } ] },)") +
                            WalkerJson);
    for (bool askEarly : {false, true}) {
        SCOPED_TRACE(askEarly ? "asked before the next frame" : "left to the next frame");
        auto built = engine->buildScene("level");
        ASSERT_TRUE(built.ok()) << built.status().message();
        engine->activateAtFrameEnd(std::move(built.value()));
        // The scene becomes active at the end of this step, too late for its mesh to be built in
        // the same frame.
        engine->step(1.f / 60);
        ASSERT_EQ(engine->scene()->name(), "level");
        EXPECT_TRUE(nav->buildPending()) << "the wake's frame does not build the mesh";
        if (askEarly) {
            // Asking for a path needs the mesh now, so this call builds it and clears the pending
            // build.
            ASSERT_TRUE(agent()->setDestination(EastOfWall));
            EXPECT_FALSE(nav->buildPending());
            EXPECT_TRUE(agent()->hasPath());
        }
        // Notes at three phases of the next frame whether the build is still pending. Left alone,
        // it is pending when Input is observed and done by UiEvents, so Start already finds a
        // mesh; asked for early, it is not pending at any of them.
        std::vector<std::pair<FramePhase, bool>> pendingAt;
        engine->setPhaseObserver([&](FramePhase p) {
            if (p == FramePhase::Input || p == FramePhase::UiEvents || p == FramePhase::Start)
                pendingAt.push_back({p, nav->buildPending()});
        });
        engine->step(1.f / 60);
        // The observer refers to pendingAt, which ends with this pass of the loop, so it has to be
        // removed first.
        engine->setPhaseObserver(nullptr);
        const bool pendingAtInput = !askEarly;
        EXPECT_EQ(pendingAt,
                  (std::vector<std::pair<FramePhase, bool>>{{FramePhase::Input, pendingAtInput},
                                                            {FramePhase::UiEvents, false},
                                                            {FramePhase::Start, false}}));
        EXPECT_TRUE(agent()->isOnNavMesh());
        // The path set before the frame must survive it: attaching the agent a second time would
        // drop it.
        EXPECT_EQ(agent()->hasPath(), askEarly) << "the install does not attach twice";
    }
    EXPECT_TRUE(errors.empty());
}

// The cache folder remembers each scene's last key, and an activation reads that mesh ahead
// on a worker; the scene as gathered decides: a changed scene, or a remembered key that is
// damaged or names no file, gets the mesh of its own geometry.
TEST_F(NavScene, MeshReadAheadIsUsedOnlyWhenTheSceneGivesTheSameKey) {
    writeScene("level", std::string(R"({ "id": "ground", "name": "Ground",
      "components": [ { "type": "NavMeshSurface" } ] },)") +
                            WalkerJson);
    const auto lastKey = dir.path / "navcache" / "level.lastkey";
    bool withIsland = true;
    // Reads withIsland at each bake, so the cases below can switch the ground. When it is false a
    // box is added west of the floor, x -34..-26 with its top at y = 0; nothing is taken away.
    nav->setGeometrySource([&](Scene&, const NavMeshSurface&) {
        NavGeometry g = fixtureGeometry();
        if (!withIsland) g.addBox({-30, -0.25f, 0}, {8, 0.5f, 8});
        return g;
    });
    ASSERT_TRUE(engine->loadSceneNow("level").ok());
    ASSERT_TRUE(nav->mesh());
    const uint64_t first = nav->lastBuild().key;
    ASSERT_TRUE(std::filesystem::exists(lastKey));
    struct Case {
        const char* what;
        bool withIsland;
        const char* lastKeyText; // null: as the last build left it
        bool fromCache;
    } cases[] = {{"unchanged", true, nullptr, true},
                 {"changed geometry", false, nullptr, false},
                 {"back as it was", true, nullptr, true},
                 {"damaged key file", true, "zz", true},
                 {"key of no file", true, "00000000000000ab", true}};
    // The order matters. "changed geometry" is new and must be baked, and leaves its own key in
    // the file. "back as it was" then finds a remembered key that does not fit, yet still reads
    // the first mesh by the key of its own geometry. The last two cases spoil the remembered key,
    // with the same result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        withIsland = c.withIsland;
        // Written just before the load, since the previous build left its own key there.
        if (c.lastKeyText) writeFile(lastKey, c.lastKeyText);
        ASSERT_TRUE(engine->loadSceneNow("level").ok());
        ASSERT_TRUE(nav->mesh());
        EXPECT_EQ(nav->lastBuild().fromCache, c.fromCache);
        EXPECT_EQ(nav->lastBuild().key == first, c.withIsland);
        Vec3 out;
        // The point (-30, 0, 0) lies on the added box and 10 m beyond the floor, so it tells the
        // two meshes apart.
        EXPECT_EQ(nav->mesh()->samplePosition({-30, 0, 0}, 0.3f, out), !c.withIsland)
            << "the mesh is the scene's own";
        EXPECT_TRUE(agent()->isOnNavMesh());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(NavScene, SceneWithoutSurfaceHasNoMesh) {
    writeScene("level", R"({ "id": "ground", "name": "Ground",
      "components": [ { "type": "NavMeshSurface" } ] },)" +
                            std::string(WalkerJson));
    ASSERT_TRUE(engine->loadSceneNow("level").ok());
    ASSERT_TRUE(nav->mesh());
    writeScene("bare", WalkerJson);
    ASSERT_TRUE(engine->loadSceneNow("bare").ok());
    EXPECT_FALSE(nav->mesh()) << "the old scene's mesh went with it";
    // Loading a scene without a surface is no error in itself; the one error comes from asking its
    // agent for a path.
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(agent()->setDestination(EastOfWall));
    EXPECT_EQ(errors.size(), 1u);
}

// The default source: static colliders as the physics module lists them.
TEST_F(NavScene, BakesTheStaticCollidersOfTheScene) {
    // The old engine is destroyed before the new one is made, and nav, which pointed into it, is
    // set again below.
    engine = nullptr; // a fresh engine whose system keeps its default source
    engine = std::make_unique<Engine>(EngineConfig{dir.path});
    nav = &engine->addSystem(std::make_unique<NavMeshSystem>());
    // The wall covers z -20 to 10 and leaves the north end open. The rock has navArea 0, the zone
    // is a trigger, and the prop sits on layer 9, while mask 31 takes in layers 0 to 4 only.
    writeScene("colliders", R"(
      { "id": "ground", "name": "Ground", "position": [0, -0.25, 0],
        "components": [ { "type": "NavMeshSurface", "layerMask": 31 },
                        { "type": "BoxCollider", "size": [40, 0.5, 40] } ] },
      { "id": "wall", "name": "Wall", "position": [0, 1.5, -5],
        "components": [ { "type": "BoxCollider", "size": [1, 3, 30] } ] },
      { "id": "rock", "name": "Rock", "position": [-10, 0.5, 15],
        "components": [ { "type": "BoxCollider", "size": [4, 1, 4], "navArea": 0 } ] },
      { "id": "zone", "name": "Zone", "position": [10, 1, 5],
        "components": [ { "type": "BoxCollider", "size": [4, 2, 4], "isTrigger": true } ] },
      { "id": "prop", "name": "Prop", "layer": 9, "position": [-10, 1, 5],
        "components": [ { "type": "BoxCollider", "size": [4, 2, 4] } ] })");
    ASSERT_TRUE(engine->loadSceneNow("colliders").ok());
    const NavMesh* mesh = nav->mesh();
    ASSERT_TRUE(mesh);
    NavPath path;
    ASSERT_EQ(mesh->computePath({-10, 0, -10}, {10, 0, -10}, path), PathStatus::Complete);
    // Round the wall's end at (0, 10) the way is at least twice hypot(10, 20), about 44.7 m,
    // against 20 m straight through.
    EXPECT_GT(path.length(), 40.f) << "round the wall's north end";
    Vec3 out;
    EXPECT_FALSE(mesh->samplePosition({-10, 1, 15}, 0.3f, out)) << "obstacle top is not walkable";
    EXPECT_TRUE(mesh->samplePosition({10, 0, 5}, 0.3f, out)) << "a trigger is no obstacle";
    EXPECT_TRUE(mesh->samplePosition({-10, 0, 5}, 0.3f, out)) << "layer 9 is not in the mask";
}

TEST_F(NavScene, FailedBakeNamesTheScene) {
    // No triangles at all, so the bake must fail. The scene still loads, without a mesh, and the
    // failure shows as a single error.
    nav->setGeometrySource([](Scene&, const NavMeshSurface&) { return NavGeometry{}; });
    writeScene("empty", R"({ "id": "ground", "name": "Ground",
      "components": [ { "type": "NavMeshSurface" } ] })");
    ASSERT_TRUE(engine->loadSceneNow("empty").ok());
    EXPECT_FALSE(nav->mesh());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("empty"), std::string::npos) << errors[0];
}

} // namespace
