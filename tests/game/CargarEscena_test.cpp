// The boot scene: the real StartScene, copied into a scratch scenes folder beside small main
// scenes (instant, in slices, missing, damaged) that its loader is pointed at.
#include "CargarEscena.hpp"

#include "engine/app/scene_loading.hpp"
#include "engine/core/core.hpp"
#include "engine/core/random.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What the boot screen showed after one engine step. Once the target scene is active the entry has
// an empty text and a bar of 1, which are fillers and not values read from the screen.
struct Frame {
    double time;
    std::string text, scene;
    float bar;
};

// Boots an engine from a temporary project folder and records, frame by frame, what the loading
// screen shows until the target scene takes over. SetUp writes the scenes and creates the engine,
// boot points the loader at a target and steps at 60 frames a second, and the tests then examine
// the recorded frames. Tests that need several boots call TearDown and SetUp themselves, so each
// boot has its own engine, clock and folder.
class BootTest : public ::testing::Test {
protected:
    fs::path root;
    std::unique_ptr<eng::Engine> engine;
    eng::SceneLoading* loading = nullptr;

    void SetUp() override {
        static int n = 0;
        root = fs::temp_directory_path() /
               ("ulb_boot_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        fs::create_directories(root / "scenes");
        fs::copy_file(fs::path(ULB_SOURCE_DIR) / "scenes" / "StartScene.json",
                      root / "scenes" / "StartScene.json");
        std::string objects;
        for (int i = 0; i < 8; ++i)
            objects += (i ? "," : "") + std::string(R"({"id": "o)") + std::to_string(i) + "\"}";
        write("Small", R"({"objects": [)" + objects + "]}");
        write("Broken", R"({"objects": [ {"id": "x", ]})");
        engine = std::make_unique<eng::Engine>(eng::EngineConfig{root});
        loading = &engine->addSystem(std::make_unique<eng::SceneLoading>(*engine));
    }
    void TearDown() override {
        // The engine goes first, so it is no longer there when its folder is deleted.
        engine.reset();
        fs::remove_all(root);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root / "scenes" / (name + ".json")) << text;
    }
    /// Boots toward `target`, recording every frame until the boot scene is gone or `frames`.
    std::vector<Frame> boot(const std::string& target, int frames = 400) {
        EXPECT_TRUE(engine->loadSceneNow("StartScene").ok());
        eng::GameObject* canvas = engine->scene()->findById("bootCanvas");
        CargarEscena* loader = canvas->get<CargarEscena>();
        loader->SceneToLoad = target;
        eng::ui::Text* text = loader->infoTexto;
        eng::ui::Image* bar = loader->barra;
        std::vector<Frame> seen;
        for (int i = 0; i < frames && engine->activeSceneName() == "StartScene"; ++i) {
            engine->step(1.f / 60.f);
            // The text and bar pointers belong to the boot scene, so they are not read once
            // another scene is active.
            if (engine->activeSceneName() != "StartScene")
                seen.push_back({engine->clock().time, "", engine->activeSceneName(), 1});
            else
                seen.push_back({engine->clock().time, text->text, "StartScene", bar->fillAmount});
        }
        return seen;
    }
};

// Returns -1 when the text never appeared, which then fails the lower bound in the caller.
double firstTimeOf(const std::vector<Frame>& frames, const std::string& text) {
    for (const Frame& f : frames)
        if (f.text == text) return f.time;
    return -1;
}

} // namespace

TEST_F(BootTest, TheFirstTextStaysOneToTwoSecondsEvenWhenLoadingIsInstant) {
    // The length of the first text may vary, so the limits are tried with several fixed seeds, and
    // a failure can be repeated with the seed it prints.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        eng::Random::seed(seed);
        std::vector<Frame> frames = boot("Small");
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.front().text, CargarEscena::TextoInicio);
        double loading = firstTimeOf(frames, CargarEscena::TextoCarga);
        EXPECT_GE(loading, 1.0) << seed;
        // The extra 1.5 frames allow for the change being seen only at a frame boundary.
        EXPECT_LE(loading, 2.0 + 1.5 / 60) << seed;
        EXPECT_EQ(frames.back().scene, "Small") << seed;
        // The times compared are absolute engine times, so every seed needs a new engine whose
        // clock starts over.
        TearDown();
        SetUp();
    }
}

TEST_F(BootTest, TheBarRisesThroughRealValuesAndTheSceneActivatesOnTheFirstFrameAtNinety) {
    loading->setBuildBudget(std::chrono::nanoseconds(0)); // one slice a frame
    std::vector<Frame> frames = boot("Small");
    ASSERT_EQ(frames.back().scene, "Small");
    std::vector<float> between;
    // Zero also means not found yet: the test below for zero keeps the first frame at 0.9, and the
    // assertion after the loop rejects a run that never got there.
    size_t atNinety = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].text != CargarEscena::TextoCarga) continue;
        if (frames[i].bar > 0 && frames[i].bar < 0.9f) between.push_back(frames[i].bar);
        if (frames[i].bar >= 0.9f && !atNinety) atNinety = i;
    }
    // A read, eight objects, the file let go: ten slices, the last one bringing it to 0.9.
    EXPECT_EQ(between.size(), 9u);
    EXPECT_TRUE(std::is_sorted(between.begin(), between.end()));
    ASSERT_GT(atNinety, 0u);
    EXPECT_FLOAT_EQ(frames[atNinety].bar, 0.9f);
    // If 0.9 is first seen at index 100, the new scene is recorded at index 101 as the last entry,
    // making 102 frames.
    EXPECT_EQ(atNinety + 2, frames.size())
        << "activation is allowed on the frame that sees 0.9 and happens on the next";
    EXPECT_EQ(engine->scene()->allObjects().size(), 8u);
}

TEST_F(BootTest, AMissingOrDamagedMainSceneEndsWithOneErrorNamingTheFile) {
    struct Case {
        const char* target;
        const char* file;
    } cases[] = {{"Nowhere", "Nowhere.json"}, {"Broken", "Broken.json:1: bad JSON"}};
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // Collects lines of level Error and above while the boot runs; the previous sink is put
        // back before the checks.
        auto previous = eng::Log::setSink([&](eng::LogLevel level, const std::string& line) {
            if (level >= eng::LogLevel::Error) errors.push_back(line);
        });
        // A failed load never leaves the boot scene, so the frame limit ends the loop: 200 frames
        // are about 3.3 seconds, past the two seconds the first text may last.
        std::vector<Frame> frames = boot(c.target, 200);
        eng::Log::setSink(previous);
        EXPECT_EQ(frames.back().scene, "StartScene") << c.target;
        ASSERT_EQ(errors.size(), 1u) << c.target;
        EXPECT_NE(errors[0].find(c.file), std::string::npos) << errors[0];
        EXPECT_NE(engine->lastLoadStatus().message().find(c.file), std::string::npos)
            << "the application sees the failure and ends";
        EXPECT_NE(frames.back().text.find(c.file), std::string::npos)
            << "the status line says why, not that it is still loading";
        TearDown();
        SetUp();
    }
}
