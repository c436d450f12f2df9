// Frame cost against the size of the static world: 1,000, 10,000 and 50,000 boxes, each with
// a collider and a renderer, on a ground plate, and one player walking a circle among them
// with a character controller, a ground probe and a forward ray, seen by its camera. Headless,
// with every service of the game installed. The frame median should hardly grow with the
// number of boxes: "frame_us_median" at 50,000 within 1.25 times the one at 1,000.
#include "engine/app/services.hpp"
#include "engine/core/core.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using namespace eng;
using Clock = std::chrono::steady_clock;

constexpr float Spacing = 4; // metres between box centres

/// Walks a circle of 6 m around the middle of the field, probing the ground and casting a
/// ray ahead every frame, as the player's locomotion and interaction ray do.
class CircleWalker : public Behaviour {
    ENG_COMPONENT(CircleWalker)
public:
    static void Reflect(ClassBuilder<CircleWalker>&) {}
    void Update() override {
        auto* cc = get<CharacterController>();
        angle_ += Time::deltaTime() * 0.5f;
        const Vec3 dir(std::cos(angle_), 0, std::sin(angle_));
        cc->Move((dir * 3.f + Vec3(0, -9.81f, 0)) * Time::deltaTime());
        transform().setRotation(math::lookRotation(dir));
        const Vec3 eye = transform().position() + Vec3(0, 1.6f, 0);
        benchmark::DoNotOptimize(Physics::Raycast(eye, dir, 3.f));
        benchmark::DoNotOptimize(Physics::Raycast(eye, -math::Up, 2.f));
    }

private:
    float angle_ = 0;
};
ENG_REGISTER(CircleWalker)

void buildField(Scene& scene, int boxes) {
    const int side = int(std::ceil(std::sqrt(float(boxes))));
    const float half = side * Spacing * 0.5f;
    GameObject& ground = scene.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.transform().setLocalScale({2 * half + 20, 1, 2 * half + 20});
    ground.addComponent<BoxCollider>();
    ground.addComponent<render::MeshRenderer>()->setMesh("box");
    for (int i = 0; i < boxes; ++i) {
        const int x = i % side, z = i / side;
        // A clear square in the middle for the walk.
        if (std::abs(x - side / 2) < 3 && std::abs(z - side / 2) < 3) continue;
        GameObject& box = scene.createObject("Box");
        box.transform().setPosition({x * Spacing - half, 0.75f, z * Spacing - half});
        box.transform().setEulerAngles({0, float(i % 90), 0});
        box.transform().setLocalScale({1.5f, 1.5f, 1.5f});
        box.addComponent<BoxCollider>();
        box.addComponent<render::MeshRenderer>()->setMesh("box");
    }
    const float mid = (side / 2) * Spacing - half;
    GameObject& player = scene.createObject("Player");
    player.transform().setPosition({mid - 6, 0.1f, mid});
    auto* cc = player.addComponent<CharacterController>();
    cc->center = {0, 1, 0};
    player.addComponent<CircleWalker>();
    GameObject& eye = scene.createObject("Eye", &player.transform());
    eye.transform().setLocalPosition({0, 1.6f, 0});
    auto* cam = eye.addComponent<render::Camera>();
    cam->isMain = true;
    cam->fieldOfView = 62;
    cam->farClipPlane = 250;
}

// The timed frames, apart from the warm-up ones for profilers
// (valgrind --toggle-collect='*timedFrame*').
[[gnu::noinline]] void timedFrame(Engine& engine) {
    engine.step(1 / 60.f);
}

double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(double(v.size()) * q))];
}

void BM_StaticWorldFrame(benchmark::State& state) {
    Engine engine{EngineConfig{ULB_SOURCE_DIR, 0.02f}};
    if (!installServices(engine, {})) {
        state.SkipWithError("the services did not install");
        return;
    }
    engine.activateScene(std::make_unique<Scene>(engine, "StaticWorld"));
    buildField(*engine.scene(), int(state.range(0)));
    // The static tree settles (and is rebuilt once) over the first steps.
    for (int i = 0; i < 30; ++i)
        engine.step(1 / 60.f);
    std::vector<double> us;
    for (auto _ : state) {
        auto t0 = Clock::now();
        timedFrame(engine);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    state.counters["frame_us_median"] = quantile(us, 0.5);
    state.counters["frame_us_p99"] = quantile(us, 0.99);
}
BENCHMARK(BM_StaticWorldFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(5000);

} // namespace

BENCHMARK_MAIN();
