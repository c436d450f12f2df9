// scenes/project.json: layer names and the layer collision matrix, checked whole at load.
#include "engine/app/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/layers.hpp"
#include "engine/physics/physics_system.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test gets a scenes folder of its own making. Layer names are kept globally, so the teardown
// resets them along with the files.
class ProjectTest : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("ulb_project_" + std::to_string(::getpid()));

    void SetUp() override { fs::create_directories(root / "scenes"); }
    void TearDown() override {
        fs::remove_all(root);
        eng::Layers::reset();
    }
    eng::Result<eng::ProjectInfo> load(const std::string& ignored) {
        // The argument is raw JSON, pasted in as the value of ignoreLayerCollisions, which lets a
        // test pass a wrong type as easily as a list. The stream is a temporary, so the file is
        // closed before loadProject reads it.
        std::ofstream(root / "scenes" / "project.json")
            << R"({ "layers": { "Player": 12, "Wind": 16 }, "ignoreLayerCollisions": )" << ignored
            << " }";
        return eng::loadProject(root);
    }
};

TEST_F(ProjectTest, IgnoredLayerPairsReachThePhysicsMatrix) {
    // Names and numbers may be mixed in a pair. "Default" is known without being listed in the
    // file and becomes 0, so the last pair reads {0, 16}.
    auto project = load(R"([["Player", "Wind"], [12, 12], ["Default", 16]])");
    ASSERT_TRUE(project.ok()) << project.status().message();
    using Pairs = std::vector<std::pair<int, int>>;
    EXPECT_EQ(project->ignoredCollisions, (Pairs{{12, 16}, {12, 12}, {0, 16}}));

    eng::Engine engine;
    // The physics system has to be in before the project is applied, as it holds the matrix being
    // filled.
    auto& physics = engine.addSystem(std::make_unique<eng::PhysicsSystem>());
    eng::applyProject(engine, project.value());
    EXPECT_FALSE(physics.layersCollide(12, 16));
    EXPECT_FALSE(physics.layersCollide(16, 12)) << "the matrix is symmetric";
    EXPECT_FALSE(physics.layersCollide(12, 12));
    EXPECT_FALSE(physics.layersCollide(0, 16));
    EXPECT_TRUE(physics.layersCollide(0, 12)) << "a pair not listed collides";
    // The pair {12, 12} switches off only layer 12 against itself; layer 16 still collides with
    // its own kind.
    EXPECT_TRUE(physics.layersCollide(16, 16));
}

TEST_F(ProjectTest, ABadMatrixEntryIsRefusedNamingFileAndEntry) {
    struct Case {
        const char* ignored;
        const char* message;
    } cases[] = {
        {R"({"Player": "Wind"})", "ignoreLayerCollisions: expected a list of layer pairs"},
        {R"([["Player"]])",
         "ignoreLayerCollisions[0]: expected a pair of layers, got [\"Player\"]"},
        {R"([["Player", "Wind"], "Wind"])",
         "ignoreLayerCollisions[1]: expected a pair of layers, got \"Wind\""},
        {R"([["Player", "Plyer"]])", "ignoreLayerCollisions[0]: unknown layer 'Plyer'"},
        {R"([["player", "Wind"]])", "ignoreLayerCollisions[0]: unknown layer 'player'"},
        {R"([["Player", 32]])", "ignoreLayerCollisions[0]: layer 32 is outside 0-31"},
        {R"([[-1, "Wind"]])", "ignoreLayerCollisions[0]: layer -1 is outside 0-31"},
        {R"([["Player", true]])",
         "ignoreLayerCollisions[0]: a layer is a name or a number 0-31, got true"},
    };
    // Entries are counted from 0, so a bad second entry is reported as [1]. Names are
    // case-sensitive: "player" is not "Player". Each load overwrites the file of the case before.
    for (const Case& c : cases) {
        auto project = load(c.ignored);
        ASSERT_FALSE(project.ok()) << c.ignored;
        const std::string& m = project.status().message();
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // message begins with the file's path.
        EXPECT_EQ(m.rfind((root / "scenes" / "project.json").string() + ": ", 0), 0u) << m;
        EXPECT_NE(m.find(c.message), std::string::npos) << m;
    }
}

} // namespace
