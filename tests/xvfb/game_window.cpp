// The main scene in the real window under Xvfb (ctest: game_xvfb): the player in the tavern
// with a dialogue line and two answers, in English and in Japanese, on desktop OpenGL and on
// OpenGL ES, and at phone and tablet window sizes; an achievement notice in
// English and in Chinese; the debug line; and the boot scene's bar mid-load. GAME_XVFB_KEEP=DIR
// keeps the pictures.
#include "Scripts/CargarEscena.hpp"
#include "Scripts/Controllers/LangController.hpp"
#include "Scripts/Controllers/PrefsManager.hpp"
#include "Scripts/LogrosController.hpp"
#include "Scripts/Objetos e Inventario/InventoryScript.hpp"
#include "Scripts/Objetos e Inventario/ObjetoScript.hpp"
#include "Scripts/Player/MasterPlayer.hpp"
#include "Scripts/UI/DecisionesScript.hpp"
#include "Scripts/UI/DialogScript.hpp"
#include "Scripts/UI/Menus/CambiarIdiomaScript.hpp"
#include "Scripts/UI/Menus/MainMenuScript.hpp"
#include "Scripts/UI/Menus/PauseScript.hpp"
#include "engine/app/application.hpp"
#include "engine/app/services.hpp"
#include "engine/core/core.hpp"
#include "engine/input/scripted_device.hpp"
#include "engine/persist/preferences.hpp"
#include "engine/persist/storage_paths.hpp"
#include "engine/render/png.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <SDL2/SDL.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>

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

fs::path shotsDir() {
    const char* keep = std::getenv("GAME_XVFB_KEEP");
    fs::path dir = keep ? fs::path(keep) : fs::temp_directory_path() / "ulb_game_xvfb";
    fs::create_directories(dir);
    return dir;
}

/// The window's graphics API and size.
struct Window {
    bool gles = false;
    int width = 1280, height = 720;
};

/// The game's services in a real window, with a scene loaded; `run` steps it and poses it,
/// driving the scripted device when it needs keys, then the last frame is written to NAME.png
/// and read back. The main scene shows play: its menu's object is switched off before it
/// starts, as a new game leaves it, unless `menu` asks for the main menu.
using Run = std::function<bool(eng::Engine&, eng::ScriptedDevice&)>;
Shot windowShot(const std::string& name, const std::string& scene, const Run& run,
                const Window& window = {}, bool menu = false) {
    fs::path dir = shotsDir();
    fs::remove_all(dir / "data"); // every shot starts as a first run
    eng::StoragePaths::setOverride(dir / "data");
    PrefsManager::GotResolution = false;
    eng::Random::seed(7);
    Shot shot;
    shot.path = dir / (name + ".png");
    {
        SDL_Init(SDL_INIT_EVENTS);
        EXPECT_TRUE(eng::loadProject(ULB_SOURCE_DIR).ok()); // layer names
        eng::Engine engine(eng::EngineConfig{ULB_SOURCE_DIR, 0.02f});
        eng::ServiceOptions o;
        o.headless = false;
        o.gles = window.gles;
        o.width = window.width;
        o.height = window.height;
        o.navCache = dir / "navcache";
        auto services = eng::installServices(engine, o);
        EXPECT_TRUE(services.ok()) << services.status().message();
        if (!services.ok()) return shot;
        eng::Status s = engine.loadSceneNow(scene);
        EXPECT_TRUE(s.ok()) << s.message();
        if (!s.ok()) return shot;
        if (eng::GameObject* m = engine.scene()->findById("mainMenu"); m && !menu)
            m->SetActive(false);
        if (!run(engine, *services->scripted)) return shot;
        auto* render = engine.system<eng::render::RenderSystem>();
        EXPECT_TRUE(render->saveScreenshot(shot.path.string()).ok());
        engine.shutdown();
    }
    auto img = eng::render::readPng(shot.path.string());
    EXPECT_TRUE(img.ok());
    if (img.ok()) shot.image = std::move(img.value());
    return shot;
}

Shot windowShot(const std::string& name, const std::string& scene,
                const std::function<bool(eng::Engine&)>& run, const Window& window = {}) {
    return windowShot(
        name, scene, [&](eng::Engine& e, eng::ScriptedDevice&) { return run(e); }, window);
}

void steps(eng::Engine& engine, int n) {
    for (int i = 0; i < n; ++i)
        engine.step(1.f / 60.f);
}

template <typename T> T* first(eng::Engine& engine) {
    for (eng::GameObject* g : engine.scene()->allObjects())
        if (T* c = g->get<T>()) return c;
    return nullptr;
}

/// The main scene in the window: `act` runs after ten frames, then `frames` more frames
/// run and the picture is taken.
Shot mainShot(const std::string& name, const std::function<void(eng::Engine&)>& act, int frames) {
    return windowShot(name, "Main", [&](eng::Engine& engine) {
        steps(engine, 10);
        act(engine);
        steps(engine, frames);
        return true;
    });
}

/// Mean of one colour channel (0 red, 1 green, 2 blue) over a box, as in ink().
float channel(const eng::render::Image2D& img, int c, float x0, float y0, float x1, float y1) {
    double sum = 0;
    size_t n = 0;
    for (int y = int(y0 * img.height); y < int(y1 * img.height); ++y)
        for (int x = int(x0 * img.width); x < int(x1 * img.width); ++x, ++n)
            sum += img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4 + size_t(c)];
    return n ? float(sum / double(n) / 255.0) : 0.f;
}

void setLanguage(eng::Engine& engine, int language) {
    for (eng::GameObject* g : engine.scene()->allObjects())
        if (auto* lang = g->get<LangController>()) lang->LangIndex = language;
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
           std::to_string(s.width) + "x" + std::to_string(s.height);
}

Shot tavernShot(const Sample& sample) {
    Window window{sample.gles, sample.width, sample.height};
    return windowShot(
        shotName(sample), "Main",
        [&](eng::Engine& engine) {
            setLanguage(engine, sample.language);
            steps(engine, 10);
            DialogScript* dialog = first<DialogScript>(engine);
            DecisionesScript* answers = first<DecisionesScript>(engine);
            EXPECT_TRUE(dialog && answers);
            if (!dialog || !answers) return false;
            dialog->nuevoDialogo(sample.line, 1.f, 0.6f, 0.2f, 1.f, true);
            answers->Nuevas2Decisiones({}, {}, sample.answer1, sample.answer2, 0.f);
            steps(engine, 240); // the line types out
            return true;
        },
        window);
}

Shot noticeShot(int language, int id, int kind) {
    return windowShot("logro_" + std::to_string(language), "Main", [&](eng::Engine& engine) {
        setLanguage(engine, language);
        steps(engine, 10);
        LogrosController* logros = engine.scene()->findById("logroAviso")->get<LogrosController>();
        logros->TieneLogros.assign(14, false); // whatever an earlier run kept
        logros->NuevoLogro(id, kind);
        steps(engine, 30);
        return true;
    });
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

TEST(GameWindow, AchievementNoticeInEnglish) {
    Shot s = noticeShot(1, 3, 1);
    expectReadable(s);
    // The notice at the top carries its title, name and description.
    EXPECT_GT(ink(s.image, 0.33f, 0.8f, 0.67f, 0.98f), 0.01f) << s.path;
}

TEST(GameWindow, AchievementNoticeInChinese) {
    Shot s = noticeShot(7, 13, 2);
    EXPECT_GT(ink(s.image, 0.33f, 0.8f, 0.67f, 0.98f), 0.01f) << s.path;
}

TEST(GameWindow, BootBarMidLoad) {
    float bar = 0;
    Shot s = windowShot("boot_bar", "StartScene", [&](eng::Engine& engine) {
        CargarEscena* boot = first<CargarEscena>(engine);
        for (int i = 0; i < 600 && engine.activeSceneName() == "StartScene"; ++i) {
            steps(engine, 1);
            bar = boot->barra->fillAmount;
            if (bar > 0.3f && bar < 0.85f) return true;
        }
        ADD_FAILURE() << "no frame with the bar between 0.3 and 0.85";
        return false;
    });
    ASSERT_GT(s.image.width, 0);
    EXPECT_GT(bar, 0.3f);
    // The bar's filled part is bright, its empty part dark, on the black screen's bottom.
    EXPECT_GT(luma(s.image, int(0.25f * s.image.width), int(0.1f * s.image.height)), 0.4f);
    EXPECT_LT(luma(s.image, int(0.78f * s.image.width), int(0.1f * s.image.height)), 0.3f);
    EXPECT_GT(ink(s.image, 0.3f, 0.12f, 0.7f, 0.2f), 0.01f) << "the status line";
}

TEST(GameWindow, DebugLine) {
    Shot s = windowShot("debug_line", "Main", [&](eng::Engine& engine) {
        steps(engine, 10);
        engine.scene()->findById("debugLine")->SetActive(true);
        steps(engine, 5);
        return true;
    });
    ASSERT_GT(s.image.width, 0);
    EXPECT_GT(ink(s.image, 0.01f, 0.85f, 0.4f, 0.99f), 0.01f) << s.path;
}

TEST(GameWindow, TheLampHeldInTheRightHand) {
    auto hold = [](bool lamp) {
        return [lamp](eng::Engine& engine) {
            if (!lamp) return;
            auto* item = engine.scene()->findById("lampara")->get<ObjetoScript>();
            auto* inv = first<InventoryScript>(engine);
            item->GoToTheInv(inv->SlotVacio());
            inv->ActiveSlot = 1;
            inv->ActualizarSlot();
            inv->SetPose();
        };
    };
    Shot empty = mainShot("hands_empty", hold(false), 30);
    Shot held = mainShot("lamp_held", hold(true), 30);
    ASSERT_GT(held.image.width, 0);
    // The lamp's glass glows warm in the lower right, where the hand holds it.
    float before = channel(empty.image, 0, 0.55f, 0.f, 0.95f, 0.45f);
    float after = channel(held.image, 0, 0.55f, 0.f, 0.95f, 0.45f);
    EXPECT_GT(after, before + 0.02f) << held.path;
}

TEST(GameWindow, AWhipHitFlashesTheScreenRed) {
    Shot calm = mainShot(
        "calm", [](eng::Engine&) {}, 10);
    Shot hit = mainShot(
        "hit",
        [](eng::Engine& engine) { first<MasterPlayer>(engine)->Atacado("latigo", -1, 0.35f); }, 10);
    ASSERT_GT(hit.image.width, 0);
    float redBefore = channel(calm.image, 0, 0.f, 0.f, 1.f, 1.f);
    float red = channel(hit.image, 0, 0.f, 0.f, 1.f, 1.f);
    float green = channel(hit.image, 1, 0.f, 0.f, 1.f, 1.f);
    EXPECT_GT(red, redBefore + 0.1f) << hit.path;
    EXPECT_GT(red, 2 * green) << hit.path;
}

namespace {

/// Mean difference of the three channels from their mean over a box: 0 for a grey picture.
float colour(const eng::render::Image2D& img, float x0, float y0, float x1, float y1) {
    return std::fabs(channel(img, 2, x0, y0, x1, y1) - channel(img, 0, x0, y0, x1, y1));
}

/// Mean brightness difference of two pictures over a box.
float change(const eng::render::Image2D& a, const eng::render::Image2D& b, float x0, float y0,
             float x1, float y1) {
    double sum = 0;
    size_t n = 0;
    for (int y = int(y0 * a.height); y < int(y1 * a.height); ++y)
        for (int x = int(x0 * a.width); x < int(x1 * a.width); ++x, ++n)
            sum += std::fabs(luma(a, x, y) - luma(b, x, y));
    return n ? float(sum / double(n)) : 0.f;
}

/// The main menu of a first run in the window, its screens one after another: the picker
/// (choosing `language`), the signs, statistics, information, options and the grey pause,
/// each written to menu_<language>_<screen>.png and read back.
std::map<std::string, eng::render::Image2D> menuShots(int language) {
    std::map<std::string, eng::render::Image2D> shots;
    const fs::path dir = shotsDir();
    auto take = [&](eng::Engine& engine, const std::string& screen) {
        const fs::path file = dir / ("menu_" + std::to_string(language) + "_" + screen + ".png");
        EXPECT_TRUE(engine.system<eng::render::RenderSystem>()->saveScreenshot(file.string()).ok());
        auto img = eng::render::readPng(file.string());
        EXPECT_TRUE(img.ok()) << file;
        if (img.ok()) shots[screen] = std::move(img.value());
    };
    auto until = [](eng::Engine& engine, const std::function<bool()>& done) {
        for (int i = 0; i < 60 * 40 && !done(); ++i)
            steps(engine, 1);
        return done();
    };
    eng::Preferences::shared().clear(); // what earlier shots stored: this is a first run
    windowShot(
        "menu_" + std::to_string(language), "Main",
        [&](eng::Engine& engine, eng::ScriptedDevice& device) {
            MainMenuScript* menu = first<MainMenuScript>(engine);
            PauseScript* pausa = first<PauseScript>(engine);
            CambiarIdiomaScript* picker = first<CambiarIdiomaScript>(engine);
            if (!until(engine,
                       [&] { return !picker->Btns.empty() && picker->Btns[0]->interactable; }))
                return false;
            take(engine, "picker");
            picker->Btns[size_t(language)]->press();
            if (!until(engine, [&] { return menu->PressAnyKey->gameObject().activeInHierarchy(); }))
                return false;
            device.setKeyboardPresent(true);
            device.press(eng::Key::Space);
            steps(engine, 2);
            device.release(eng::Key::Space);
            if (!until(engine, [&] { return menu->BotonesMenu[1]->activeSelf(); })) return false;
            take(engine, "signs");
            struct Screen {
                const char* name;
                void (MainMenuScript::*go)();
                void (MainMenuScript::*back)();
            } screens[] = {
                {"statistics", &MainMenuScript::IrEstadisticas,
                 &MainMenuScript::RegresarEstadisticas},
                {"information", &MainMenuScript::IrInformacion,
                 &MainMenuScript::RegresarInformacion},
                {"options", &MainMenuScript::IrOpciones, &MainMenuScript::RegresarOpciones}};
            for (const Screen& sc : screens) {
                (menu->*sc.go)();
                steps(engine, 75);
                take(engine, sc.name);
                (menu->*sc.back)();
                steps(engine, 75);
            }
            // The pause over the same view: grey, with its sheet.
            first<MasterPlayer>(engine)->puedePausar = true;
            pausa->PonerPausa();
            pausa->GenerateText();
            steps(engine, 45);
            take(engine, "pause");
            return true;
        },
        {}, true);
    return shots;
}

void expectMenuShots(int language) {
    auto shots = menuShots(language);
    ASSERT_EQ(shots.size(), 6u);
    const auto& signs = shots["signs"];
    EXPECT_GT(ink(signs, 0.1f, 0.2f, 0.9f, 0.5f), 0.002f) << "the sign labels";
    EXPECT_GT(colour(signs, 0, 0.8f, 1, 1), 0.03f) << "the sky has its colour";
    for (const char* screen : {"picker", "statistics", "information", "options"}) {
        EXPECT_GT(change(shots[screen], signs, 0.1f, 0.1f, 0.9f, 0.9f), 0.03f) << screen;
        EXPECT_GT(ink(shots[screen], 0.1f, 0.75f, 0.9f, 1), 0.003f) << screen << ": a title";
    }
    const auto& pause = shots["pause"];
    EXPECT_LT(colour(pause, 0, 0.8f, 0.25f, 1), 0.01f) << "the view behind the sheet is grey";
    EXPECT_GT(ink(pause, 0.35f, 0.2f, 0.65f, 0.8f), 0.003f) << "the sheet's labels";
}

} // namespace

TEST(GameWindow, MenuScreensAndTheGreyPauseInEnglish) {
    expectMenuShots(1);
}

TEST(GameWindow, MenuScreensAndTheGreyPauseInKorean) {
    expectMenuShots(9);
}
