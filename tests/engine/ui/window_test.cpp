// The widget layer in the real window (ctest: ui_xvfb, under Xvfb with Mesa's software
// renderer): the greybox room with a canvas holding a panel, a rich-text line in Spanish,
// Russian, Chinese, Japanese and Korean, and a button. Skipped where no window can open,
// unless UI_WINDOW_REQUIRED is set.
#include "engine/render/gl_renderer.hpp"
#include "engine/render/png.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/room_fixture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/font_library.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui_fixture.hpp"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace eng;
namespace ui = eng::ui;

float luma(const render::Image2D& img, int x, int y) {
    const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
    return (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.f;
}

} // namespace

TEST(UiWindow, RichTextLineAndButtonOverTheRoom) {
    Engine engine;
    render::WindowOptions o;
    o.title = "ui window test";
    auto gl = render::GlRenderer::create(o);
    if (!gl) {
        if (std::getenv("UI_WINDOW_REQUIRED")) FAIL() << gl.status().message();
        GTEST_SKIP() << "no window: " << gl.status().message();
    }
    // The UI service first, so this frame's widgets are drawn in this frame.
    auto& ui = engine.addSystem(std::make_unique<ui::UiSystem>());
    auto& rs = engine.addSystem(std::make_unique<render::RenderSystem>(std::move(gl.value())));
    fixture::Room room = fixture::buildRoom(engine, false);
    engine.activateScene(std::move(room.scene));
    ui::FontLibrary::shared().setLanguage("es");

    Scene& s = *engine.scene();
    GameObject& canvas = s.createObject("Canvas");
    canvas.addComponent<ui::RectTransform>();
    canvas.addComponent<ui::Canvas>()->sortOrder = 5;
    GameObject& panel = s.createObject("Panel", &canvas.transform());
    uitest::placeBottomLeft(panel, {40, 40}, {1200, 130});
    auto* back = panel.addComponent<ui::Image>();
    back->setSprite("ui/panel");
    back->type = int(ui::ImageType::Sliced);
    back->color = {0.08f, 0.08f, 0.1f, 0.9f};
    GameObject& line = s.createObject("Line", &panel.transform());
    uitest::placeBottomLeft(line, {30, 40}, {880, 60});
    auto* text = line.addComponent<ui::Text>();
    text->fontSize = 30;
    text->wordWrap = false;
    text->text = "<color=#F2F2E6>¡Hola! Привет 你好 こんにちは 안녕하세요 <sprite=4>";
    GameObject& button = s.createObject("Button", &panel.transform());
    uitest::placeBottomLeft(button, {950, 30}, {220, 70});
    auto* face = button.addComponent<ui::Image>();
    face->color = {0.85f, 0.75f, 0.2f, 1};
    button.addComponent<ui::Button>();

    for (int i = 0; i < 3; ++i) {
        SDL_PumpEvents();
        engine.step(1 / 60.f);
    }
    EXPECT_EQ(ui.screenSize(), Vec2(1280, 720));
    const char* keep = std::getenv("UI_WINDOW_KEEP");
    auto path =
        std::filesystem::path(keep ? keep : std::filesystem::temp_directory_path().string()) /
        "ui_window.png";
    ASSERT_TRUE(rs.saveScreenshot(path.string()));
    auto shot = render::readPng(path.string());
    ASSERT_TRUE(shot) << shot.status().message();
    if (!keep) std::filesystem::remove(path);
    const render::Image2D& img = shot.value();
    ASSERT_EQ(img.width, 1280);

    // Not blank: the room shows many colours above the panel.
    std::set<int> colours;
    for (int y = 200; y < img.height; y += 6)
        for (int x = 0; x < img.width; x += 6)
            colours.insert(img.rgba[(size_t(y) * img.width + x) * 4] / 8 * 1024 +
                           img.rgba[(size_t(y) * img.width + x) * 4 + 1] / 8 * 32 +
                           img.rgba[(size_t(y) * img.width + x) * 4 + 2] / 8);
    EXPECT_GT(colours.size(), 40u);

    // The line has ink: light strokes on the dark panel, neither empty nor a solid block,
    // and ink in every fifth of it (each language's part).
    auto& lay = text->layout();
    ASSERT_FALSE(lay.items.empty());
    float width = text->preferredWidth();
    int x0 = 70, y0 = 80, y1 = 140;
    for (int part = 0; part < 5; ++part) {
        int a = x0 + int(width * part / 5), b = x0 + int(width * (part + 1) / 5);
        int ink = 0, total = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = a; x < b; ++x, ++total)
                ink += luma(img, x, y) > 0.6f;
        EXPECT_GT(ink, total / 40) << "part " << part;
        EXPECT_LT(ink, total / 2) << "part " << part;
    }
    // The button shows its colour; the panel its dark.
    const uint8_t* bp = &img.rgba[(size_t(75) * img.width + 1100) * 4];
    EXPECT_NEAR(bp[0] / 255.f, 0.85f, 0.03f);
    EXPECT_NEAR(bp[1] / 255.f, 0.75f, 0.03f);
    EXPECT_LT(luma(img, 60, 150), 0.2f);
}
