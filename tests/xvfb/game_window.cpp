// The main scene in the real window under Xvfb (ctest: game_xvfb): the player in the tavern
// with a dialogue line and two answers, in English and in Japanese, on desktop OpenGL and on
// OpenGL ES, and at phone and tablet window sizes. GAME_XVFB_KEEP=DIR keeps the pictures.
#include "Scripts/Controllers/LangController.hpp"
#include "Scripts/Controllers/PrefsManager.hpp"
#include "Scripts/UI/DecisionesScript.hpp"
#include "Scripts/UI/DialogScript.hpp"
#include "engine/app/application.hpp"
#include "engine/app/services.hpp"
#include "engine/core/core.hpp"
#include "engine/persist/storage_paths.hpp"
#include "engine/render/png.hpp"
#include "engine/render/render_system.hpp"

#include <SDL2/SDL.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Shot {
    eng::render::Image2D image;
    fs::path path;
};

float luma(const eng::render::Image2D& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    return (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.f;
}

/// Share of pixels in a box (fractions of the picture, from the bottom-left) that differ
/// clearly from the box's median brightness: text and edges.
float ink(const eng::render::Image2D& img, float x0, float y0, float x1, float y1) {
    std::vector<float> l;
    for (int y = int(y0 * img.height); y < int(y1 * img.height); ++y)
        for (int x = int(x0 * img.width); x < int(x1 * img.width); ++x)
            l.push_back(luma(img, x, y));
    if (l.empty()) return 0;
    std::vector<float> sorted = l;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    float median = sorted[sorted.size() / 2];
    size_t n = 0;
    for (float v : l)
        n += std::fabs(v - median) > 0.25f;
    return float(n) / float(l.size());
}

struct Sample {
    int language = 1;
    std::string line, answer1, answer2;
    bool gles = false;
    int width = 1280, height = 720;
};

const Sample English{1, "Good evening, traveller. The road is not safe after dark.",
                     "Give me a room", "I will keep walking"};

std::string shotName(const Sample& s) {
    return "tavern_" + std::to_string(s.language) + (s.gles ? "_es_" : "_gl_") +
           std::to_string(s.width) + "x" + std::to_string(s.height) + ".png";
}

Shot tavernShot(const Sample& sample) {
    const char* keep = std::getenv("GAME_XVFB_KEEP");
    fs::path dir = keep ? fs::path(keep) : fs::temp_directory_path() / "ulb_game_xvfb";
    fs::create_directories(dir);
    fs::remove_all(dir / "data"); // every shot starts as a first run
    eng::StoragePaths::setOverride(dir / "data");
    PrefsManager::GotResolution = false;
    eng::Random::seed(7);
    Shot shot;
    shot.path = dir / shotName(sample);
    {
        SDL_Init(SDL_INIT_EVENTS);
        EXPECT_TRUE(eng::loadProject(ULB_SOURCE_DIR).ok()); // layer names
        eng::Engine engine(eng::EngineConfig{ULB_SOURCE_DIR, 0.02f});
        eng::ServiceOptions o;
        o.headless = false;
        o.gles = sample.gles;
        o.width = sample.width;
        o.height = sample.height;
        o.navCache = dir / "navcache";
        auto services = eng::installServices(engine, o);
        EXPECT_TRUE(services.ok()) << services.status().message();
        if (!services.ok()) return shot;
        eng::Status s = engine.loadSceneNow("Main");
        EXPECT_TRUE(s.ok()) << s.message();
        if (!s.ok()) return shot;
        eng::Scene& scene = *engine.scene();
        for (eng::GameObject* g : scene.allObjects())
            if (auto* lang = g->get<LangController>()) lang->LangIndex = sample.language;
        for (int i = 0; i < 10; ++i)
            engine.step(1.f / 60.f);
        DialogScript* dialog = nullptr;
        DecisionesScript* answers = nullptr;
        for (eng::GameObject* g : scene.allObjects()) {
            if (!dialog) dialog = g->get<DialogScript>();
            if (!answers) answers = g->get<DecisionesScript>();
        }
        EXPECT_TRUE(dialog && answers);
        if (!dialog || !answers) return shot;
        dialog->nuevoDialogo(sample.line, 1.f, 0.6f, 0.2f, 1.f, true);
        answers->Nuevas2Decisiones([] {}, [] {}, sample.answer1, sample.answer2, 0.f);
        for (int i = 0; i < 240; ++i)
            engine.step(1.f / 60.f); // the line types out
        auto* render = engine.system<eng::render::RenderSystem>();
        EXPECT_TRUE(render->saveScreenshot(shot.path.string()).ok());
        engine.shutdown();
    }
    auto img = eng::render::readPng(shot.path.string());
    EXPECT_TRUE(img.ok());
    if (img.ok()) shot.image = std::move(img.value());
    return shot;
}

void expectReadable(const Shot& s) {
    ASSERT_GT(s.image.width, 0);
    // The room is lit: not a blank picture.
    EXPECT_GT(ink(s.image, 0.f, 0.3f, 1.f, 1.f), 0.001f) << s.path;
    // The dialogue box at the bottom carries text.
    EXPECT_GT(ink(s.image, 0.1f, 0.f, 0.9f, 0.25f), 0.002f) << s.path;
}

} // namespace

TEST(GameWindow, TavernWithADialogueLineAndTwoAnswersInEnglish) {
    expectReadable(tavernShot(English));
}

TEST(GameWindow, TavernWithADialogueLineAndTwoAnswersInJapanese) {
    expectReadable(tavernShot({8, "こんばんは、旅の方。日が暮れたら道は危ないですよ。",
                               "部屋を頼む", "このまま歩き続ける"}));
}

// The same frame through both APIs: shaders, fog, lights, text atlases, the scaled 3D image
// and the read-back must agree. Software rasterisers may round a channel differently at a
// triangle edge, so a pixel may be off by a little and a few edge pixels by more.
TEST(GameWindow, TavernOnOpenGlEsMatchesDesktopOpenGl) {
    Sample es = English;
    es.gles = true;
    Shot core = tavernShot(English), phone = tavernShot(es);
    ASSERT_EQ(core.image.width, phone.image.width);
    ASSERT_EQ(core.image.height, phone.image.height);
    ASSERT_GT(core.image.width, 0);
    constexpr int Tolerance = 4; // per channel, of 255
    int worst = 0;
    size_t over = 0, pixels = core.image.rgba.size() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c)
            d = std::max(
                d, std::abs(int(core.image.rgba[i * 4 + c]) - int(phone.image.rgba[i * 4 + c])));
        worst = std::max(worst, d);
        over += d > Tolerance;
    }
    std::printf("ES against core: largest channel difference %d/255, %zu of %zu pixels over %d\n",
                worst, over, pixels, Tolerance);
    EXPECT_LE(double(over) / double(pixels), 0.001) << core.path << " / " << phone.path;
    expectReadable(phone);
}

// Phone and tablet windows, windowed: the picture is the window's size (the graphics step
// scales the render, not the window) and the dialogue box still carries its text.
TEST(GameWindow, TavernAtPhoneAndTabletSizes) {
    struct Case {
        int width, height;
        bool gles;
    };
    for (Case c : {Case{2400, 1080, true}, Case{2340, 1080, false}, Case{1920, 1080, true},
                   Case{1280, 720, false}, Case{2048, 1536, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Sample s = English;
        s.gles = c.gles;
        s.width = c.width;
        s.height = c.height;
        Shot shot = tavernShot(s);
        EXPECT_EQ(shot.image.width, c.width);
        EXPECT_EQ(shot.image.height, c.height);
        expectReadable(shot);
    }
}
