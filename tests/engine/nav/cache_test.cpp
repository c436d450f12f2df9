// The bake cache: keys, files, and the system reusing a mesh on a second build.
#include "engine/core/log.hpp"
#include "engine/nav/cache.hpp"
#include "engine/nav/system.hpp"
#include "fixture.hpp"
#include "temp_dir.hpp"

#include <fstream>

using namespace eng;
using namespace navtest;

namespace {

// Checks the cache at three levels. Equal inputs must give equal keys, and each edit tried here a
// different one. NavMeshCache alone then stores a baked mesh, loads it back, and has to refuse
// files damaged in between. Last, NavMeshSystem builds over a temporary folder: lastBuild() tells
// whether the mesh was baked or read, and a log sink collects the warnings. Meshes are compared by
// running the same query from one side of the wall to the other on both.
NavPath pathOf(const NavMesh& mesh) {
    NavPath p;
    mesh.computePath(WestOfWall, EastOfWall, p);
    return p;
}

// Corners must match exactly, with no tolerance. The size check comes first because it leaves this
// helper before b could be indexed past its end; the calling test still goes on.
void expectSamePath(const NavPath& a, const NavPath& b) {
    ASSERT_EQ(a.status, b.status);
    ASSERT_EQ(a.corners.size(), b.corners.size());
    for (size_t i = 0; i < a.corners.size(); ++i)
        EXPECT_EQ(a.corners[i], b.corners[i]);
}

TEST(NavCacheKey, ChangesWithGeometryAndEverySetting) {
    const NavGeometry g = fixtureGeometry();
    const NavMeshSettings s = fixtureSettings();
    const uint64_t key = navCacheKey(g, s);
    // Both inputs are built afresh, so the key has to depend on their contents alone.
    EXPECT_EQ(key, navCacheKey(fixtureGeometry(), fixtureSettings()));

    NavGeometry moved = g;
    moved.verts[5].y += 0.001f;
    EXPECT_NE(navCacheKey(moved, s), key);
    NavGeometry obstacle = g;
    // The list takes one entry per triangle, so it is filled with 1 before the first triangle
    // alone is set to 0.
    obstacle.areas.assign(obstacle.triangleCount(), 1);
    obstacle.areas[0] = 0;
    EXPECT_NE(navCacheKey(obstacle, s), key);

    // Each edit is applied to a fresh copy of s, so a changed key has a single cause. A failure
    // prints the index, counted row by row: #3 is agentSlope. A new setting is covered only once
    // it has an edit here.
    const std::vector<std::function<void(NavMeshSettings&)>> edits = {
        [](auto& x) { x.agentRadius += 0.1f; },    [](auto& x) { x.agentHeight += 0.1f; },
        [](auto& x) { x.agentClimb += 0.1f; },     [](auto& x) { x.agentSlope += 1; },
        [](auto& x) { x.cellSize += 0.01f; },      [](auto& x) { x.cellHeight += 0.01f; },
        [](auto& x) { x.tileSize += 1; },          [](auto& x) { x.minRegionArea += 1; },
        [](auto& x) { x.mergeRegionArea += 1; },   [](auto& x) { x.maxEdgeLength += 1; },
        [](auto& x) { x.maxEdgeError += 0.1f; },   [](auto& x) { x.detailSampleDistance += 1; },
        [](auto& x) { x.detailMaxError += 0.1f; },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        NavMeshSettings changed = s;
        edits[i](changed);
        EXPECT_NE(navCacheKey(g, changed), key) << "setting #" << i;
    }
}

class NavCacheFiles : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on an empty bake.
    void SetUp() override {
        auto baked = bakeNavMesh(fixtureGeometry(), fixtureSettings(32));
        ASSERT_TRUE(baked.ok());
        data = std::move(baked.value());
        key = navCacheKey(fixtureGeometry(), fixtureSettings(32));
    }
    TempDir dir;
    NavMeshData data;
    uint64_t key = 0;
};

TEST_F(NavCacheFiles, StoredMeshLoadsBackWhole) {
    // The test makes neither folder, so store() has to create both.
    NavMeshCache cache(dir.path / "nested" / "cache");
    EXPECT_FALSE(cache.contains(key));
    ASSERT_TRUE(cache.store(key, data).ok());
    EXPECT_TRUE(cache.contains(key));
    auto loaded = cache.load(key, data.settings);
    ASSERT_TRUE(loaded.ok()) << loaded.status().message();
    ASSERT_EQ(loaded.value().tiles.size(), data.tiles.size());
    for (size_t i = 0; i < data.tiles.size(); ++i)
        EXPECT_EQ(loaded.value().tiles[i].bytes, data.tiles[i].bytes);
    auto a = NavMesh::create(data), b = NavMesh::create(std::move(loaded.value()));
    ASSERT_TRUE(a.ok() && b.ok());
    expectSamePath(pathOf(*a.value()), pathOf(*b.value()));
}

TEST_F(NavCacheFiles, DamagedFilesAreRefused) {
    NavMeshCache cache(dir.path);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // Each name is also the word the error must contain. Halving the file and cutting it to 10
    // bytes both shorten it, yet they must be told apart as "truncated" and "header".
    const Case cases[] = {
        {"truncated", [](std::string& b) { b.resize(b.size() / 2); }},
        {"checksum", [](std::string& b) { b[b.size() - 10] ^= 0x5a; }},
        {"format", [](std::string& b) { b[0] = 'X'; }},
        {"trailing", [](std::string& b) { b += "junk"; }},
        {"header", [](std::string& b) { b.resize(10); }},
    };
    for (const Case& c : cases) {
        // Puts an intact file over the last case's damaged one, so damage does not add up.
        ASSERT_TRUE(cache.store(key, data).ok());
        std::string bytes = readFile(cache.fileFor(key));
        c.damage(bytes);
        writeFile(cache.fileFor(key), bytes);
        auto r = cache.load(key, data.settings);
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.status().message().find(c.what), std::string::npos) << r.status().message();
    }
    ASSERT_TRUE(cache.store(key, data).ok());
    // The file is whole but was stored for key, so load(key + 1) must refuse it although the name
    // fits. The rename also leaves nothing under key itself.
    std::filesystem::rename(cache.fileFor(key), cache.fileFor(key + 1));
    EXPECT_FALSE(cache.load(key + 1, data.settings).ok()) << "a file under another key";
    EXPECT_FALSE(cache.load(key, data.settings).ok()) << "no file";
}

class NavSystemBuild : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Log::setSink([this](LogLevel l, const std::string& line) {
            if (l >= LogLevel::Warning) warnings.push_back(line);
        });
    }
    // The sink writes into this fixture, so it must be replaced before the fixture is destroyed.
    void TearDown() override { Log::setSink(previous); }
    TempDir dir;
    std::vector<std::string> warnings;
    Log::Sink previous;
};

TEST_F(NavSystemBuild, SecondBuildOfTheSameGeometryReadsTheCache) {
    NavMeshSystem nav(dir.path);
    ASSERT_TRUE(nav.build(fixtureGeometry(), fixtureSettings(32)).ok());
    EXPECT_FALSE(nav.lastBuild().fromCache);
    EXPECT_GT(nav.lastBuild().tiles, 1);
    const NavPath baked = pathOf(*nav.mesh());

    ASSERT_TRUE(nav.build(fixtureGeometry(), fixtureSettings(32)).ok());
    EXPECT_TRUE(nav.lastBuild().fromCache);
    expectSamePath(pathOf(*nav.mesh()), baked);

    ASSERT_TRUE(nav.build(fixtureGeometry(), fixtureSettings(64)).ok());
    EXPECT_FALSE(nav.lastBuild().fromCache) << "other settings, other mesh";
    // One file for each of the two tile sizes: the second build added none, and nothing else is
    // left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 2);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(NavSystemBuild, DamagedCacheIsBakedAgainAndReplaced) {
    NavMeshSystem nav(dir.path);
    ASSERT_TRUE(nav.build(fixtureGeometry(), fixtureSettings(32)).ok());
    const auto file = NavMeshCache(dir.path).fileFor(nav.lastBuild().key);
    std::string bytes = readFile(file);
    // The length stays the same, so only the contents can give the damage away.
    bytes[bytes.size() / 2] ^= 0x11;
    writeFile(file, bytes);

    ASSERT_TRUE(nav.build(fixtureGeometry(), fixtureSettings(32)).ok());
    EXPECT_FALSE(nav.lastBuild().fromCache);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("checksum"), std::string::npos) << warnings[0];
    ASSERT_TRUE(nav.build(fixtureGeometry(), fixtureSettings(32)).ok());
    EXPECT_TRUE(nav.lastBuild().fromCache) << "the rebake replaced the file";
}

TEST_F(NavSystemBuild, UnwritableOrNoFolderStillBuilds) {
    // A regular file stands where a parent folder is needed, so the cache folder cannot be
    // created; that costs one warning, not the mesh.
    writeFile(dir.path / "plain-file", "x");
    NavMeshSystem blocked(dir.path / "plain-file" / "cache");
    ASSERT_TRUE(blocked.build(fixtureGeometry(), fixtureSettings(32)).ok());
    EXPECT_TRUE(blocked.mesh());
    EXPECT_EQ(warnings.size(), 1u);

    NavMeshSystem none;
    ASSERT_TRUE(none.build(fixtureGeometry(), fixtureSettings(32)).ok());
    ASSERT_TRUE(none.build(fixtureGeometry(), fixtureSettings(32)).ok());
    EXPECT_FALSE(none.lastBuild().fromCache);
}

TEST_F(NavSystemBuild, FailedBakeSaysWhy) {
    NavMeshSystem nav(dir.path);
    NavMeshSettings bad;
    bad.cellSize = -1;
    Status s = nav.build(fixtureGeometry(), bad);
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.message().find("cellSize"), std::string::npos);
    EXPECT_FALSE(nav.build(NavGeometry{}, {}).ok());
    EXPECT_FALSE(nav.mesh());
}

} // namespace
