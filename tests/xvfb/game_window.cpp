// The main scene in the real window under Xvfb (ctest: game_xvfb): the player in the tavern
// with a dialogue line and two answers, in English and in Japanese. GAME_XVFB_KEEP=DIR keeps
// the pictures.
#include "Scripts/Controllers/LangController.hpp"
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

Shot tavernShot(int language, const std::string& line, const std::string& a1,
                const std::string& a2) {
    const char* keep = std::getenv("GAME_XVFB_KEEP");
    fs::path dir = keep ? fs::path(keep) : fs::temp_directory_path() / "ulb_game_xvfb";
    fs::create_directories(dir);
    eng::StoragePaths::setOverride(dir / "data");
    Shot shot;
    shot.path = dir / ("tavern_" + std::to_string(language) + ".png");
    {
        SDL_Init(SDL_INIT_EVENTS);
        EXPECT_TRUE(eng::loadProject(ULB_SOURCE_DIR).ok()); // layer names
        eng::Engine engine(eng::EngineConfig{ULB_SOURCE_DIR, 0.02f});
        eng::ServiceOptions o;
        o.headless = false;
        o.navCache = dir / "navcache";
        auto services = eng::installServices(engine, o);
        EXPECT_TRUE(services.ok()) << services.status().message();
        if (!services.ok()) return shot;
        eng::Status s = engine.loadSceneNow("Main");
        EXPECT_TRUE(s.ok()) << s.message();
        if (!s.ok()) return shot;
        eng::Scene& scene = *engine.scene();
        for (eng::GameObject* g : scene.allObjects())
            if (auto* lang = g->get<LangController>()) lang->LangIndex = language;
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
        dialog->nuevoDialogo(line, 1.f, 0.6f, 0.2f, 1.f, true);
        answers->Nuevas2Decisiones({}, {}, a1, a2, 0.f);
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
    expectReadable(tavernShot(1, "Good evening, traveller. The road is not safe after dark.",
                              "Give me a room", "I will keep walking"));
}

TEST(GameWindow, TavernWithADialogueLineAndTwoAnswersInJapanese) {
    expectReadable(tavernShot(8, "こんばんは、旅の方。日が暮れたら道は危ないですよ。", "部屋を頼む",
                              "このまま歩き続ける"));
}
