// Physics queries and steps in a scene of 500 boxes on a 257 × 257 height field (400 m).
// Each ray iteration is one cast from a fixed list of 1,000 (the same rays every run).
#include "engine/physics/physics.hpp"
#include "engine/core/core.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

// Times ray casts, sphere overlaps, character moves and whole engine steps against one kind of
// scene. Every benchmark builds its own BenchScene before its timed loop, so nothing moved by one
// carries over to another. The constructor adds the physics system, activates the scene, fills it
// with terrain, boxes and rays, then steps the engine once. After that the queries go through the
// static eng::Physics functions, while the step benchmarks add bodies and drive the engine itself.
// All random values come from one generator with a fixed seed, so the order of the draws decides
// the layout.
constexpr float Extent = 400.f;

struct BenchScene {
    // Must stay declared before physics: members are initialised in declaration order, and the
    // reference is bound to a system added to this engine.
    eng::Engine engine;
    eng::PhysicsSystem& physics;
    std::vector<std::pair<eng::Vec3, eng::Vec3>> rays;
    std::mt19937 rng{12345};

    // Advances the shared generator, so a draw added or removed in the constructor changes all
    // later boxes and rays.
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

    BenchScene() : physics(engine.addSystem(std::make_unique<eng::PhysicsSystem>())) {
        engine.activateScene(std::make_unique<eng::Scene>(engine, "bench"));
        eng::Scene& s = *engine.scene();
        auto& ground = s.createObject("terrain");
        // Shifts the field by half its extent, to -200 on x and z, to centre it on the origin.
        // Boxes and ray origins stay within 180, leaving a 20 m margin.
        ground.transform().setPosition({-Extent / 2, 0, -Extent / 2});
        auto* t = ground.addComponent<eng::TerrainCollider>();
        t->resolution = 257;
        t->size = {Extent, 30, Extent};
        // Row by row, x fastest: sample (x, z) is at index z * 257 + x. The waves keep the values
        // between 0.25 and 0.75.
        for (int z = 0; z < 257; ++z)
            for (int x = 0; x < 257; ++x)
                t->heights.push_back(0.5f + 0.25f * std::sin(x * 0.05f) * std::cos(z * 0.07f));
        for (int i = 0; i < 500; ++i) {
            auto& g = s.createObject("box");
            // Braces fix the evaluation order from left to right, so x, y and z take the same
            // draws with any compiler.
            g.transform().setPosition({uniform(-180, 180), uniform(10, 40), uniform(-180, 180)});
            g.transform().setEulerAngles({0, uniform(0, 360), 0});
            g.addComponent<eng::BoxCollider>()->size = {uniform(1, 6), uniform(1, 6),
                                                        uniform(1, 6)};
        }
        for (int i = 0; i < 1000; ++i) {
            eng::Vec3 from{uniform(-180, 180), 60, uniform(-180, 180)};
            // Not unit length, and slanted up to 45 degrees on each axis: a ray from x = 180 can
            // reach x = 240 by height 0, beyond the terrain edge at 200, so a miss is possible.
            eng::Vec3 dir{uniform(-1, 1), -1, uniform(-1, 1)};
            rays.emplace_back(from, dir);
        }
        engine.step(0.02f);
    }
};

void BM_Raycast(benchmark::State& state) {
    BenchScene b;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto& [from, dir] = b.rays[i++ % b.rays.size()];
        auto hit = eng::Physics::Raycast(from, dir, 500);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    // Shows that the casts still find something: 900 hits in 1,000 iterations give 0.9.
    state.counters["hit_ratio"] = double(hits) / double(state.iterations());
}

// The same, but an object moved before each cast: the query syncs the whole world first.
void BM_RaycastAfterMove(benchmark::State& state) {
    BenchScene b;
    auto& mover = b.engine.scene()->createObject("mover");
    mover.addComponent<eng::SphereCollider>();
    size_t i = 0;
    for (auto _ : state) {
        // x cycles through 0 to 99, so the position differs from the previous iteration's and
        // there is always a change to sync.
        mover.transform().setPosition({float(i % 100), 50, 0});
        auto& [from, dir] = b.rays[i++ % b.rays.size()];
        benchmark::DoNotOptimize(eng::Physics::Raycast(from, dir, 500));
    }
}

void BM_OverlapSphere(benchmark::State& state) {
    BenchScene b;
    size_t i = 0;
    for (auto _ : state) {
        auto& [from, dir] = b.rays[i++ % b.rays.size()];
        // Reuses only the ray's x and z; height 25 is the middle of the range in which box centres
        // are placed.
        benchmark::DoNotOptimize(eng::Physics::OverlapSphere({from.x, 25, from.z}, 5.f));
    }
}

void BM_ControllerMove(benchmark::State& state) {
    BenchScene b;
    auto& player = b.engine.scene()->createObject("player");
    player.transform().setPosition({0, 40, 0});
    auto* cc = player.addComponent<eng::CharacterController>();
    cc->center = {0, 1, 0};
    // Up to 100 m of descent from height 40, done before timing starts.
    for (int i = 0; i < 200; ++i)
        cc->Move({0, -0.5f, 0}); // land on the terrain or a box
    float a = 0;
    for (auto _ : state) {
        // Steps of 0.1 m turning by 0.01 rad trace a circle of about 10 m radius, closed after
        // some 628 iterations. The time of one iteration covers both moves.
        a += 0.01f;
        cc->Move({0.1f * std::cos(a), 0, 0.1f * std::sin(a)});
        cc->Move({0, -0.04f, 0});
    }
}

// One fixed step with 50 dynamic bodies falling among the boxes and 20 trigger volumes.
void BM_FixedStep(benchmark::State& state) {
    BenchScene b;
    eng::Scene& s = *b.engine.scene();
    for (int i = 0; i < 50; ++i) {
        auto& g = s.createObject("ball");
        g.transform().setPosition({b.uniform(-50, 50), b.uniform(50, 80), b.uniform(-50, 50)});
        g.addComponent<eng::SphereCollider>();
        g.addComponent<eng::Rigidbody>();
    }
    for (int i = 0; i < 20; ++i) {
        auto& g = s.createObject("volume");
        // Ten-metre cubes centred at height 20 span 15 to 25, below the balls and in the same 100
        // m square.
        g.transform().setPosition({b.uniform(-50, 50), 20, b.uniform(-50, 50)});
        auto* c = g.addComponent<eng::BoxCollider>();
        c->size = eng::Vec3(10);
        c->isTrigger = true;
    }
    // The scene is not reset between iterations, so the balls' progress carries on from step to
    // step.
    for (auto _ : state)
        b.engine.step(0.02f);
}

// One fixed step with 50 stone-sized continuous boxes thrown onto the height field again
// every second: flights, landings on faces, edges and corners, and rest.
void BM_FixedStepThrownItems(benchmark::State& state) {
    BenchScene b;
    eng::Scene& s = *b.engine.scene();
    std::vector<eng::Rigidbody*> items;
    for (int i = 0; i < 50; ++i) {
        auto& g = s.createObject("stone");
        g.transform().setLocalScale({0.18f, 0.14f, 0.16f});
        // Scale times size gives a stone of 0.18 x 0.112 x 0.16 m.
        g.addComponent<eng::BoxCollider>()->size = {1, 0.8f, 1};
        auto* rb = g.addComponent<eng::Rigidbody>();
        rb->mass = 0.8f;
        // At 15 m/s a stone travels 0.3 m in one 0.02 s step, more than its own thickness.
        rb->continuous = true;
        items.push_back(rb);
    }
    auto throwAll = [&] {
        for (eng::Rigidbody* rb : items) {
            rb->transform().setPosition({b.uniform(-170, 170), 50, b.uniform(-170, 170)});
            rb->transform().setEulerAngles({b.uniform(0, 360), b.uniform(0, 360), 0});
            rb->setVelocity({b.uniform(-8, 8), b.uniform(-15, 0), b.uniform(-8, 8)});
        }
    };
    int step = 0;
    for (auto _ : state) {
        // Throws at steps 0, 50, 100 and so on, as 50 x 0.02 s is one second. The resets are
        // inside the timed loop and count towards the average.
        if (step++ % 50 == 0) throwAll();
        b.engine.step(0.02f);
    }
}

} // namespace

BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RaycastAfterMove)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OverlapSphere)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ControllerMove)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FixedStepThrownItems)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
