// Agents on the test ground, driven frame by frame through the engine loop.
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/nav/agent.hpp"
#include "engine/nav/system.hpp"
#include "fixture.hpp"

#include <cmath>

using namespace eng;
using namespace navtest;

namespace {

constexpr float Dt = 1.f / 60;

// Gives each test a fresh engine with a navigation system, an active scene and the baked test
// ground. Errors logged once setup is done collect in `errors`.
class AgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        nav = &engine.addSystem(std::make_unique<NavMeshSystem>());
        // Comes before any spawn, which creates its object in the engine's active scene.
        engine.activateScene(std::make_unique<Scene>(engine, "nav"));
        nav->setMesh(fixtureMesh(32)); // small tiles: walks cross tile seams
        ASSERT_TRUE(nav->mesh());
        previousSink = Log::setSink([this](LogLevel l, const std::string& line) {
            if (l >= LogLevel::Error) errors.push_back(line);
        });
    }
    // The sink captures this fixture, so it has to be replaced before the fixture is destroyed.
    void TearDown() override { Log::setSink(previousSink); }

    // The position is set before the component is added, because the agent attaches to the mesh as
    // soon as it is added and does so from where its object stands.
    NavMeshAgent& spawn(const Vec3& at, const std::string& name = "walker") {
        GameObject& g = engine.scene()->createObject(name);
        g.transform().setPosition(at);
        return *g.addComponent<NavMeshAgent>();
    }
    /// Steps until `done` or `seconds` of game time; calls `each` after every frame.
    void run(float seconds, const std::function<bool()>& done = {},
             const std::function<void()>& each = {}) {
        // The cast drops a part frame. Running out of time is not reported, so callers check the
        // outcome afterwards.
        for (int i = 0; i < static_cast<int>(seconds / Dt); ++i) {
            engine.step(Dt);
            if (each) each();
            if (done && done()) return;
        }
    }
    // Distance over the ground, ignoring height.
    static float flat(const Vec3& a, const Vec3& b) {
        return glm::length(Vec3(a.x - b.x, 0, a.z - b.z));
    }

    Engine engine;
    NavMeshSystem* nav = nullptr;
    std::vector<std::string> errors;
    Log::Sink previousSink;
};

TEST_F(AgentTest, WalksRoundTheWallAndArrives) {
    NavMeshAgent& a = spawn(WestOfWall);
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.setDestination(EastOfWall));
    EXPECT_EQ(a.pathStatus(), PathStatus::Complete);
    EXPECT_FALSE(a.pathPending());
    // Read before the first step, so it is the length of the whole path; the time check at the end
    // uses it.
    const float planned = a.remainingDistance();
    EXPECT_GT(planned, 30.f);
    float fastest = 0;
    // Waits for the agent both to reach the goal and to come to rest.
    run(
        30, [&] { return a.remainingDistance() < 1e-3f && glm::length(a.velocity()) < 1e-3f; },
        [&] {
            const Vec3 p = a.transform().position();
            fastest = std::max(fastest, glm::length(a.velocity()));
            // Near the wall's plane the agent may only be inside the wide gap. The band is widened
            // by the agent's radius, less 0.2 of slack. A failure ends this callback alone, so the
            // walk goes on.
            ASSERT_FALSE(std::abs(p.x) < WallHalfThickness + a.radius - 0.2f &&
                         (p.z < WideGapLo || p.z > WideGapHi))
                << "in the wall at " << math::toString(p);
        });
    EXPECT_LT(flat(a.transform().position(), EastOfWall), 0.05f);
    EXPECT_NEAR(a.transform().position().y, 0, 0.05f);
    EXPECT_NEAR(fastest, a.speed, 0.05f) << "cruises at its speed";
    EXPECT_TRUE(a.hasPath()) << "the path stays until a new one or a reset";
    // Speeding up and braking each cost speed / (2 * acceleration) more than cruising over the
    // same ground, together speed / acceleration. At speed 4 and acceleration 8 that is 0.5
    // seconds on top of planned / speed.
    EXPECT_NEAR(engine.clock().time, planned / a.speed + a.speed / a.acceleration, 1.5f);
}

TEST_F(AgentTest, HaltsAtTheStoppingDistance) {
    for (float stop : {0.f, 0.15f, 2.f}) {
        NavMeshAgent& a = spawn(EastOfWall + Vec3(0, 0, -8));
        a.stoppingDistance = stop;
        const Vec3 goal = EastOfWall + Vec3(0, 0, 4);
        ASSERT_TRUE(a.setDestination(goal));
        // The distance left is measured to the goal itself, so it settles at the stopping distance
        // instead of 0.
        run(10, [&] {
            return a.remainingDistance() < stop + 0.1f && glm::length(a.velocity()) < 1e-4f;
        });
        EXPECT_NEAR(flat(a.transform().position(), goal), stop, 0.05f)
            << "stopping distance " << stop;
        EXPECT_NEAR(a.remainingDistance(), stop, 0.05f);
        // The step carries out the destruction, so the next agent does not find this one standing
        // near its goal.
        Destroy(a.gameObject());
        engine.step(Dt);
    }
}

TEST_F(AgentTest, StoppedAgentBrakesKeepsItsPathAndGoesOn) {
    NavMeshAgent& a = spawn(EastOfWall + Vec3(0, 0, -10));
    ASSERT_TRUE(a.setDestination(EastOfWall + Vec3(0, 0, 10)));
    run(2);
    // Makes sure the agent is really moving, so that the standstill below is the result of
    // braking.
    ASSERT_GT(glm::length(a.velocity()), 3.f);
    a.setIsStopped(true);
    run(2);
    EXPECT_LT(glm::length(a.velocity()), 1e-4f);
    EXPECT_TRUE(a.hasPath());
    const float left = a.remainingDistance();
    // The goal is 20 units from the start; having more than 5 left shows that the agent stopped
    // because it was told to and not because it arrived.
    EXPECT_GT(left, 5.f);
    a.setIsStopped(false);
    run(1);
    EXPECT_LT(a.remainingDistance(), left - 1.f);
}

TEST_F(AgentTest, FreezesAtTimeScaleZero) {
    NavMeshAgent& a = spawn(EastOfWall);
    ASSERT_TRUE(a.setDestination(EastOfWall + Vec3(0, 0, 10)));
    run(0.5f);
    const Vec3 p = a.transform().position();
    // The engine keeps stepping at scale zero, so the frames run but no game time passes. The
    // scale is set through a static call and goes back to 1 afterwards.
    Time::setTimeScale(0);
    run(1);
    Time::setTimeScale(1);
    EXPECT_EQ(a.transform().position(), p);
}

TEST_F(AgentTest, PartialDestinationWalksToTheShore) {
    NavMeshAgent& a = spawn(EastOfWall);
    ASSERT_TRUE(a.setDestination(OnIsland)) << "a partial path is still a path";
    EXPECT_EQ(a.pathStatus(), PathStatus::Partial);
    EXPECT_NEAR(a.destination().x, OnIsland.x, 0.05f) << "the snapped point asked for";
    run(10, [&] { return a.remainingDistance() < 1e-3f; });
    // The mesh ends a little inside the floor's edge, so the agent halts near the edge but not on
    // it.
    EXPECT_GT(a.transform().position().x, FloorEdge - 1.2f);
    EXPECT_LT(a.transform().position().x, FloorEdge);
}

TEST_F(AgentTest, ClimbsTheRampToTheLedge) {
    NavMeshAgent& a = spawn(BelowLedge);
    // Lifts the object 1 unit above its point on the mesh; the mesh point itself stays on the
    // ground.
    a.baseOffset = 1;
    ASSERT_TRUE(a.setDestination(OnLedge));
    run(20, [&] { return a.remainingDistance() < 1e-3f; });
    EXPECT_NEAR(a.meshPosition().y, LedgeTop, 0.15f);
    EXPECT_NEAR(a.transform().position().y, a.meshPosition().y + 1, 1e-4f) << "base offset";
}

TEST_F(AgentTest, DestinationIsTheSnappedPointAndFailsOffTheMesh) {
    NavMeshAgent& a = spawn(EastOfWall);
    // Asked for 1.5 above the floor, the destination must come back at floor height.
    ASSERT_TRUE(a.setDestination(EastOfWall + Vec3(0, 1.5f, 3)));
    EXPECT_NEAR(a.destination().y, 0, 0.05f);
    const Vec3 kept = a.destination();
    // Far outside the mesh there is nothing to snap to: the call fails and the earlier destination
    // stays.
    EXPECT_FALSE(a.setDestination({0, 0, 300}));
    EXPECT_EQ(a.destination(), kept);
    EXPECT_TRUE(errors.empty()) << "an unreachable target is no error";
}

TEST_F(AgentTest, WarpMovesOntoTheMeshAndClearsThePath) {
    NavMeshAgent& a = spawn(WestOfWall);
    ASSERT_TRUE(a.setDestination(EastOfWall));
    run(0.5f);
    ASSERT_TRUE(a.warp(EastOfWall + Vec3(0, 0.7f, 5)));
    EXPECT_LT(glm::distance(a.transform().position(), EastOfWall + Vec3(0, 0, 5)), 0.05f);
    EXPECT_FALSE(a.hasPath());
    // With no path the distance is infinite rather than 0, so code that waits for a small distance
    // does not take it for an arrival.
    EXPECT_EQ(a.remainingDistance(), NavInfinity);
    EXPECT_EQ(glm::length(a.velocity()), 0);
    // Runs on to show that the walk from before the warp does not resume.
    run(0.5f);
    EXPECT_LT(glm::distance(a.transform().position(), EastOfWall + Vec3(0, 0, 5)), 0.05f);

    const Vec3 before = a.transform().position();
    // A failed warp must leave the object exactly where it was.
    EXPECT_FALSE(a.warp({0, 0, 300}));
    EXPECT_EQ(a.transform().position(), before);
    a.setEnabled(false);
    EXPECT_FALSE(a.warp(EastOfWall)) << "a disabled agent does not warp";
}

TEST_F(AgentTest, ReEnableReattachesWhereTheScriptLeftIt) {
    NavMeshAgent& a = spawn(WestOfWall);
    ASSERT_TRUE(a.setDestination(EastOfWall));
    run(0.5f);
    a.setEnabled(false);
    a.transform().setPosition(OnLedge + Vec3(0, 0.5f, 0)); // the script owns it now
    run(0.5f);
    // Compared exactly: a disabled agent neither moves the object nor snaps it down the 0.5 to the
    // ledge.
    EXPECT_EQ(a.transform().position(), OnLedge + Vec3(0, 0.5f, 0));
    // Enabling attaches at once, without a step, to the mesh under the new position. The old path
    // started elsewhere, so it is gone.
    a.setEnabled(true);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_NEAR(a.meshPosition().y, LedgeTop, 0.15f);
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), NavInfinity);
    EXPECT_TRUE(a.setDestination(BelowLedge));
    EXPECT_EQ(a.pathStatus(), PathStatus::Complete);

    // Deactivating the object and activating it elsewhere is the same.
    a.gameObject().SetActive(false);
    a.transform().setPosition(EastOfWall);
    a.gameObject().SetActive(true);
    EXPECT_LT(glm::distance(a.meshPosition(), EastOfWall), 0.05f);
    EXPECT_FALSE(a.hasPath());
}

TEST_F(AgentTest, EnabledOffTheMeshReportsOnceAndIgnoresCommands) {
    NavMeshAgent& a = spawn({0, 0, 300});
    EXPECT_FALSE(a.isOnNavMesh());
    // The one error comes from attaching, and it has to name the object so that it can be found in
    // the scene.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("walker"), std::string::npos);
    // Commands to an agent off the mesh fail through their return values and add nothing to the
    // log.
    EXPECT_FALSE(a.setDestination(EastOfWall));
    NavPath path;
    EXPECT_EQ(a.computePath(EastOfWall, path), PathStatus::Invalid);
    EXPECT_EQ(errors.size(), 1u) << "reported once per attach";
    run(0.5f);
    EXPECT_EQ(a.transform().position(), Vec3(0, 0, 300));
    ASSERT_TRUE(a.warp(EastOfWall)) << "a warp puts it on the mesh";
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(a.setDestination(EastOfWall + Vec3(0, 0, 3)));
}

TEST_F(AgentTest, ComputePathStartsAtTheAgentAndLeavesItsOwnPath) {
    NavMeshAgent& a = spawn(WestOfWall);
    NavPath path;
    ASSERT_EQ(a.computePath(EastOfWall, path), PathStatus::Complete);
    EXPECT_LT(glm::distance(path.corners.front(), WestOfWall), 0.05f);
    EXPECT_FALSE(a.hasPath());
    // The same path object is reused on purpose: the failed call after this one has to clear the
    // corners left here.
    EXPECT_EQ(a.computePath(OnIsland, path), PathStatus::Partial);
    EXPECT_EQ(a.computePath({0, 0, 300}, path), PathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(AgentTest, TurnsTowardItsMotionUnlessTold) {
    NavMeshAgent& turner = spawn(EastOfWall + Vec3(0, 0, -6), "turner");
    NavMeshAgent& fixed = spawn(EastOfWall + Vec3(4, 0, -6), "fixed");
    fixed.updateRotation = false;
    for (NavMeshAgent* a : {&turner, &fixed}) {
        // The agents start facing +x and walk toward +z, a quarter turn apart. After two seconds
        // the turner faces its motion and the other still faces +x.
        a->transform().setEulerAngles({0, 90, 0}); // facing +x
        ASSERT_TRUE(a->setDestination(a->transform().position() + Vec3(0, 0, 8)));
    }
    run(2);
    EXPECT_LT(math::angle(turner.transform().forward(), math::Forward), 1.f);
    EXPECT_LT(math::angle(fixed.transform().forward(), math::Right), 0.01f);
}

TEST_F(AgentTest, UpdatePositionOffMovesOnlyTheMeshPoint) {
    NavMeshAgent& a = spawn(EastOfWall);
    a.updatePosition = false;
    ASSERT_TRUE(a.setDestination(EastOfWall + Vec3(0, 0, 8)));
    run(1);
    // Exact, because with updatePosition off the agent does not write to the transform at all.
    EXPECT_EQ(a.transform().position(), EastOfWall);
    EXPECT_GT(a.meshPosition().z, EastOfWall.z + 1);
}

TEST_F(AgentTest, ScriptMovingTheTransformMovesTheAgent) {
    NavMeshAgent& a = spawn(EastOfWall);
    const Vec3 goal = EastOfWall + Vec3(0, 0, 8);
    ASSERT_TRUE(a.setDestination(goal));
    run(0.2f);
    // Moved 5 units aside in the middle of a walk. The agent must take over the new place and keep
    // its goal, not pull the object back.
    a.transform().setPosition(EastOfWall + Vec3(5, 0, 0));
    run(0.1f);
    // The bound is 4 and not 5, since the agent is already heading back toward its goal.
    EXPECT_GT(a.meshPosition().x, EastOfWall.x + 4) << "carried on from the new place";
    run(10, [&] { return a.remainingDistance() < 1e-3f; });
    EXPECT_LT(flat(a.transform().position(), goal), 0.05f);
}

TEST_F(AgentTest, LowerPriorityNumberKeepsItsWay) {
    NavMeshAgent& stays = spawn(EastOfWall, "stays");
    // Placed 0.3 apart, so the two overlap while neither has a destination. The one with the
    // larger number must do all the moving, until the distance equals the sum of the radii.
    NavMeshAgent& yields = spawn(EastOfWall + Vec3(0.3f, 0, 0), "yields");
    stays.avoidancePriority = 10;
    yields.avoidancePriority = 60;
    run(0.1f);
    EXPECT_LT(flat(stays.meshPosition(), EastOfWall), 0.01f);
    EXPECT_NEAR(flat(stays.meshPosition(), yields.meshPosition()), stays.radius + yields.radius,
                0.01f);
}

TEST_F(AgentTest, AgentEnabledBeforeTheBakeAttachesAfterIt) {
    // Removes the mesh set up by the fixture, so the agent is enabled with nothing to attach to.
    nav->setMesh(nullptr);
    NavMeshAgent& a = spawn(EastOfWall);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_TRUE(errors.empty()) << "no mesh yet is not an error";
    // Setting a mesh attaches waiting agents at once; no step is needed.
    nav->setMesh(fixtureMesh(32));
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(a.setDestination(EastOfWall + Vec3(0, 0, 3)));
}

TEST_F(AgentTest, DebugHookGetsTheMeshAndThePaths) {
    NavMeshAgent& a = spawn(WestOfWall);
    ASSERT_TRUE(a.setDestination(EastOfWall));
    size_t triangles = 0, lines = 0;
    nav->setDebugDraw([&](const NavDebugView& v) {
        triangles = v.triangles.size();
        lines = v.pathLines.size();
    });
    // The view is handed to the hook during the step, so the counts are filled only after it.
    engine.step(Dt);
    EXPECT_GT(triangles, 0u);
    EXPECT_EQ(triangles % 3, 0u);
    // The list holds two end points for each stretch between corners: 4 corners make 3 stretches
    // and 6 points.
    EXPECT_EQ(lines, 2 * (a.corners().size() - 1));
}

} // namespace
