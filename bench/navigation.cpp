// Navigation on a 2 km × 2 km world: rolling ground as a height grid, 600 box obstacles,
// 40 long walls, and an interior floor 400 m off the map (a separate island). Measures the
// bake, a load from the cache, and path queries: chase-length ones under 100 m, long ones
// across the map, and ones into the interior (partial).
//
//   bench/navigation --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "engine/nav/bake.hpp"
#include "engine/nav/cache.hpp"
#include "engine/nav/navmesh.hpp"
#include "engine/nav/system.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <unistd.h>

using namespace eng;

namespace {

// Builds one synthetic world and times the bake, the cached build and the path queries on it.
// Geometry and queried mesh are function-local statics, made on first use and then shared, so
// their cost stays out of the timed loops. Fixed seeds repeat the same obstacles and query pairs
// from run to run. The path benchmarks differ only in the distance they hand to runQueries, which
// gets its pairs from queryPairs.
constexpr float WorldSize = 2000;
constexpr int GroundCells = 200; // 10 m height-grid cells
const Vec3 Interior{2400, 60, 300};

// Stays within ±4.5 m. The grid, the obstacles and the query points all take their height from
// here, so they agree on where the ground is.
float groundHeight(float x, float z) {
    return 3.f * std::sin(x * 0.004f) * std::cos(z * 0.003f) + 1.5f * std::sin((x + z) * 0.011f);
}

NavGeometry makeWorld() {
    NavGeometry g;
    const float step = WorldSize / GroundCells;
    const int n = GroundCells + 1;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            g.verts.emplace_back(x * step, groundHeight(x * step, z * step), z * step);
    for (int z = 0; z < GroundCells; ++z)
        for (int x = 0; x < GroundCells; ++x) {
            // Vertices lie row by row, n = 201 to a row, so cell x=0, z=1 has i = 201 and gives
            // triangles 201, 402, 403 and 201, 403, 202. This order makes both normals point up.
            const int i = z * n + x;
            g.tris.insert(g.tris.end(), {i, i + n, i + n + 1, i, i + n + 1, i + 1});
        }
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> pos(20, WorldSize - 20), size(2, 12), len(40, 200);
    for (int i = 0; i < 600; ++i) {
        const float x = pos(rng), z = pos(rng), w = size(rng), d = size(rng);
        g.addBox({x, groundHeight(x, z) + 2, z}, {w, 8, d}, false);
    }
    for (int i = 0; i < 40; ++i) {
        const float x = pos(rng), z = pos(rng), l = len(rng);
        const bool alongX = i % 2 == 0;
        g.addBox({x, groundHeight(x, z) + 2, z}, alongX ? Vec3{l, 8, 1} : Vec3{1, 8, l}, false);
    }
    // Lowered by half its 0.5 m thickness, so the floor's top is at Interior's own height, where
    // the queries end.
    g.addBox(Interior - Vec3(0, 0.25f, 0), {30, 0.5f, 30});
    return g;
}

const NavGeometry& world() {
    static const NavGeometry g = makeWorld();
    return g;
}

NavMeshSettings worldSettings() {
    return NavMeshSettings{};
}

const NavMesh& worldMesh() {
    // If the bake throws, the static stays uninitialised and the next call tries again.
    static std::unique_ptr<NavMesh> mesh = [] {
        auto data = bakeNavMesh(world(), worldSettings());
        if (!data) throw std::runtime_error(data.status().message());
        return std::move(NavMesh::create(std::move(data.value())).value());
    }();
    return *mesh;
}

/// Query pairs: both ends on the mesh; `maxDistance` limits how far apart they are, and a
/// negative one sends every query into the interior.
std::vector<std::pair<Vec3, Vec3>> queryPairs(float maxDistance) {
    const NavMesh& mesh = worldMesh();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(10, WorldSize - 10), offset(-1, 1);
    auto onMesh = [&](Vec3 p, Vec3& out) {
        // Callers pass y = 0; the search has to start at ground level because it reaches only 2 m.
        p.y = groundHeight(p.x, p.z);
        return mesh.samplePosition(p, 2, out);
    };
    std::vector<std::pair<Vec3, Vec3>> pairs;
    // Rejected points are drawn again, so this ends only when 100 pairs have been accepted.
    while (pairs.size() < 100) {
        Vec3 a, b;
        const Vec3 pa{coord(rng), 0, coord(rng)};
        Vec3 pb{coord(rng), 0, coord(rng)};
        // Each axis moves at most 100 / √2 ≈ 70.7 m for a limit of 100, which keeps even the
        // diagonal within 100 m. WorldSize itself fails the test and leaves the two ends
        // independent.
        if (maxDistance > 0 && maxDistance < WorldSize)
            pb = pa + Vec3{offset(rng), 0, offset(rng)} * (maxDistance / std::sqrt(2.f));
        if (!onMesh(pa, a)) continue;
        if (maxDistance < 0)
            pairs.emplace_back(a, Interior);
        else if (onMesh(pb, b))
            pairs.emplace_back(a, b);
    }
    return pairs;
}

void BM_Bake(benchmark::State& state) {
    const NavGeometry& g = world();
    int tiles = 0;
    for (auto _ : state) {
        // The result is freed at the end of each pass, so its release is timed too.
        auto data = bakeNavMesh(g, worldSettings(), static_cast<int>(state.range(0)));
        if (!data) {
            state.SkipWithError(data.status().message().c_str());
            break;
        }
        tiles = static_cast<int>(data.value().tiles.size());
    }
    state.counters["tiles"] = tiles;
    state.counters["triangles"] = static_cast<double>(g.triangleCount());
}
BENCHMARK(BM_Bake)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_CacheHit(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("eng-nav-bench-" + std::to_string(::getpid()));
    NavMeshSystem nav(folder);
    // This untimed build fills the cache that the loop then has to hit; the process id in the
    // folder name keeps concurrent runs apart.
    if (!nav.build(world(), worldSettings())) state.SkipWithError("bake failed");
    for (auto _ : state) {
        // Key the geometry, read the file, load the tiles: all that a second scene load does.
        if (!nav.build(world(), worldSettings()) || !nav.lastBuild().fromCache)
            state.SkipWithError("no cache hit");
    }
    state.counters["polys"] = nav.lastBuild().polys;
    // Failed runs get here too, since SkipWithError marks the run but does not return.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CacheHit)->Unit(benchmark::kMillisecond);

// One iteration runs all 100 pairs, so the library's own time column is per hundred queries, clock
// reads included.
void runQueries(benchmark::State& state, float maxDistance) {
    const NavMesh& mesh = worldMesh();
    const auto pairs = queryPairs(maxDistance);
    NavPath path;
    int complete = 0;
    size_t corners = 0;
    std::vector<double> each(pairs.size());
    for (auto _ : state) {
        complete = 0;
        for (size_t i = 0; i < pairs.size(); ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            complete +=
                mesh.computePath(pairs[i].first, pairs[i].second, path) == PathStatus::Complete;
            // Overwritten on every pass: the median, p90 and maximum describe the last iteration
            // only.
            each[i] =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count();
            corners += path.corners.size();
        }
    }
    benchmark::DoNotOptimize(corners);
    std::sort(each.begin(), each.end());
    state.counters["complete"] = complete;
    // Inverting the rate gives microseconds per query: 10 iterations in 0.05 s make 0.001 / 0.05 =
    // 0.02, inverted 50. The rate uses CPU time, while the percentiles use the steady clock.
    state.counters["mean_us"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * pairs.size() / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["median_us"] = each[each.size() / 2];
    // With 100 sorted times this is index 90, and the median is index 50.
    state.counters["p90_us"] = each[each.size() * 9 / 10];
    state.counters["max_us"] = each.back();
}

void BM_Path100_AcrossMap(benchmark::State& state) {
    runQueries(state, WorldSize);
}
BENCHMARK(BM_Path100_AcrossMap)->Unit(benchmark::kMicrosecond);

void BM_Path100_Chase(benchmark::State& state) {
    runQueries(state, 100);
}
BENCHMARK(BM_Path100_Chase)->Unit(benchmark::kMicrosecond);

// The negative distance sends every query to the separate island, so the search cannot reach its
// goal.
void BM_Path100_IntoInterior(benchmark::State& state) {
    runQueries(state, -1);
}
BENCHMARK(BM_Path100_IntoInterior)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
