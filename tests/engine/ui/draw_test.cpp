/*
 * Checks the quads that UI graphics produce at three depths: one graphic populated straight into a
 * list, a whole scene walked into an overlay queue, and an engine frame handed to a renderer that
 * records what it got. Screen positions are pixels with y growing upwards, and corners run
 * counter-clockwise from the lower left, so corners 0 and 2 span an upright quad. The last test
 * reads the alpha of the built-in sprites through the shared library and texture store.
 */
#include "engine/render/null_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/sprites.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

using namespace uitest;
using eng::GameObject;
namespace render = eng::render;

namespace {

// Sums the cross product of each edge's two ends and halves it, so the winding makes no difference
// and the slanted pieces of a radial fill measure right too. For a 200 by 100 quad the sum is
// 40000 and the area 20000.
float area(const render::Quad2D& q) {
    float a = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 &p = q.corner[i], &n = q.corner[(i + 1) % 4];
        a += p.x * n.y - n.x * p.y;
    }
    return std::abs(a) * 0.5f;
}

// Calls populate directly with the graphic's own matrix and sets no clip, so neither the canvas
// walk nor a mask has a say in the result. The context points at the local list, which is returned
// once populate is done with it.
render::DrawList2D drawOne(Ui& u, ui::Graphic& g) {
    render::DrawList2D list;
    ui::DrawContext ctx{&list, g.transform().localToWorldMatrix()};
    g.populate(ctx);
    return list;
}

} // namespace

TEST(Drawing, ImagesInEachModeCoverTheRightArea) {
    Ui u;
    GameObject& c = u.canvas();
    auto* img = u.widget<ui::Image>(c, "img", {100, 50}, {200, 100});
    img->color = {1, 0, 0, 0.5f};
    auto l = drawOne(u, *img);
    ASSERT_EQ(l.quads.size(), 1u);
    EXPECT_EQ(l.quads[0].corner[0], Vec2(100, 50));
    EXPECT_EQ(l.quads[0].corner[2], Vec2(300, 150));
    EXPECT_EQ(l.quads[0].color, (eng::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(l.quads[0].texture, 0u); // no sprite: plain colour

    // The expected area is the fill amount times the full 200 by 100, so a quarter is 5000. The
    // quad count is a lower bound, which leaves open how a shape is split.
    struct Case {
        const char* name;
        int type, method, origin;
        float amount, expectArea;
        size_t minQuads;
    } cases[] = {
        {"horizontal half", 2, 0, 0, 0.5f, 10000, 1},
        {"vertical quarter from the top", 2, 1, 1, 0.25f, 5000, 1},
        {"radial quarter", 2, 2, 0, 0.25f, 5000, 1},
        {"radial three quarters", 2, 2, 2, 0.75f, 15000, 3},
        {"radial full", 2, 2, 0, 1, 20000, 4},
        {"empty", 2, 0, 0, 0, 0, 0},
        {"sliced", 1, 0, 0, 1, 20000, 9},
    };
    // The sliced row needs a sprite with a border to give its nine pieces; this one has 16 on each
    // side.
    img->setSprite("ui/panel");
    for (const Case& k : cases) {
        img->type = k.type;
        img->fillMethod = k.method;
        img->fillOrigin = k.origin;
        img->fillAmount = k.amount;
        auto list = drawOne(u, *img);
        // Overlapping quads would count twice here, so a matching total also speaks against
        // overlap between the pieces.
        float total = 0;
        for (auto& q : list.quads)
            total += area(q);
        EXPECT_NEAR(total, k.expectArea, 1) << k.name;
        EXPECT_GE(list.quads.size(), k.minQuads) << k.name;
    }
    // Vertical from the top keeps the top.
    img->type = 2, img->fillMethod = 1, img->fillOrigin = 1, img->fillAmount = 0.25f;
    auto top = drawOne(u, *img);
    // A quarter of the 100 px height is 25, so the strip runs from 125 up to the image's top edge
    // at 150.
    EXPECT_FLOAT_EQ(top.quads[0].corner[2].y, 150);
    EXPECT_FLOAT_EQ(top.quads[0].corner[0].y, 125);
}

TEST(Drawing, CanvasListsCarryOrderClipAndWorldPlacement) {
    Ui u;
    GameObject& over = u.canvas("Over", 3);
    GameObject& under = u.canvas("Under", -1);
    u.widget<ui::Image>(under, "a", {0, 0}, {10, 10});
    GameObject& view = u.rect(over, "view", {0, 0}, {100, 100});
    // The view clips its children but hides its own image, so the first quad of this canvas's list
    // is the child's.
    view.addComponent<ui::Mask>()->showMaskGraphic = false;
    view.addComponent<ui::Image>();
    u.widget<ui::Image>(view, "inside", {0, 0}, {300, 300});
    auto* label = u.widget<ui::Text>(over, "label", {200, 200}, {300, 50});
    label->text = "Hola <sprite=0>";

    GameObject& sign = u.scene->createObject("Sign");
    // Layer 3 turns into bit 3 of the list's camera mask.
    sign.setLayer(3);
    auto* sr = sign.addComponent<ui::RectTransform>();
    sr->sizeDelta = {200, 100};
    sign.addComponent<ui::Canvas>()->renderMode = int(ui::RenderMode::WorldSpace);
    sign.transform().setPosition({5, 2, 10});
    // At this scale the 200 by 100 board measures 2 by 1 in the scene, centred on the position, so
    // its lower left corner lies at (4, 1.5, 10).
    sign.transform().setLocalScale(eng::Vec3(0.01f));
    u.widget<ui::Image>(sign, "board", {0, 0}, {200, 100});

    render::OverlayQueue q;
    u.sys->buildDrawLists(q);
    // One list for each canvas, in sort order: Under at -1, the sign with its order left alone,
    // then Over at 3.
    ASSERT_EQ(q.lists().size(), 3u);
    EXPECT_EQ(q.lists()[0].sortOrder, -1);
    EXPECT_EQ(q.lists()[2].sortOrder, 3);
    const render::DrawList2D& top = q.lists()[2];
    ASSERT_GE(top.quads.size(), 3u); // the masked image, the label's glyphs and sprite
    EXPECT_TRUE(top.quads[0].clip);
    EXPECT_EQ(top.quads[0].clipMax, Vec2(100, 100));
    // The label is a sibling of the view, so the clip must be gone again once the walk has left
    // the mask.
    EXPECT_FALSE(top.quads.back().clip);
    const render::DrawList2D& world = q.lists()[1];
    EXPECT_TRUE(world.worldSpace);
    EXPECT_EQ(world.cameraMask, 1 << 3);
    // The board's corners map into the scene through the list's transform.
    Vec2 c0 = world.quads[0].corner[0];
    eng::Vec3 w = eng::Vec3(world.worldTransform * eng::Vec4(c0, 0, 1));
    EXPECT_NEAR(w.x, 5 - 1, 1e-4);
    EXPECT_NEAR(w.y, 2 - 0.5f, 1e-4);
    EXPECT_NEAR(w.z, 10, 1e-4);
}

TEST(Drawing, QuadsAreTrimmedToTheirMask) {
    // Clip (0, 0)-(100, 100). A quad wholly outside it is dropped; an upright one reaching past
    // it is cut to the clip and a pixel more, its texture coordinates following the cut.
    struct Case {
        const char* name;
        Vec2 corners[4];
        // Touching the clip is enough to be kept, as with the row starting at x = 100. The row
        // starting at y = 100.5 is dropped although it lies within the extra pixel.
        size_t quads;
        // Expected corners 0 and 2 with their texture coordinates; rows without a quad leave them
        // zero and the loop skips them.
        Vec2 lo, hi, uvLo, uvHi;
    } cases[] = {
        {"inside", {{10, 10}, {50, 10}, {50, 50}, {10, 50}}, 1, {10, 10}, {50, 50}, {0, 0}, {1, 1}},
        {"right of it", {{101, 0}, {150, 0}, {150, 100}, {101, 100}}, 0, {}, {}, {}, {}},
        {"above it", {{0, 100.5f}, {100, 100.5f}, {100, 200}, {0, 200}}, 0, {}, {}, {}, {}},
        {"on its edge",
         {{100, 0}, {150, 0}, {150, 100}, {100, 100}},
         1,
         {100, 0},
         {101, 100},
         {0, 0},
         {0.02f, 1}},
        {"across its left side",
         {{-100, 0}, {100, 0}, {100, 100}, {-100, 100}},
         1,
         {-1, 0},
         {100, 100},
         {0.495f, 0},
         {1, 1}},
        {"a zoomed picture",
         {{-900, -900}, {1100, -900}, {1100, 1100}, {-900, 1100}},
         1,
         {-1, -1},
         {101, 101},
         {0.4495f, 0.4495f},
         {0.5005f, 0.5005f}},
    };
    // Listed in the order of the corners, so a cut moves them in proportion. The row on the edge
    // is 50 wide and cut after 1 px, giving 1 / 50 = 0.02; the zoomed one is 2000 wide from -900,
    // so its cut at -1 gives 899 / 2000 = 0.4495.
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        render::DrawList2D list;
        ui::DrawContext ctx{&list, eng::Mat4(1), true, {0, 0}, {100, 100}};
        ctx.addQuad(k.corners, uv, {1, 1, 1, 1}, 0);
        ASSERT_EQ(list.quads.size(), k.quads);
        if (!k.quads) continue;
        const render::Quad2D& q = list.quads[0];
        EXPECT_EQ(q.corner[0], k.lo);
        EXPECT_EQ(q.corner[2], k.hi);
        EXPECT_NEAR(q.uv[0].x, k.uvLo.x, 1e-5);
        EXPECT_NEAR(q.uv[0].y, k.uvLo.y, 1e-5);
        EXPECT_NEAR(q.uv[2].x, k.uvHi.x, 1e-5);
        EXPECT_NEAR(q.uv[2].y, k.uvHi.y, 1e-5);
        EXPECT_TRUE(q.clip) << "the clip test still decides the border pixels";
    }

    render::DrawList2D list;
    ui::DrawContext ctx{&list, eng::Mat4(1), true, {0, 0}, {100, 100}};
    // The sides are diagonal, so cutting this one to an upright box would change its shape.
    const Vec2 diamond[4] = {{50, -100}, {200, 50}, {50, 200}, {-100, 50}};
    ctx.addQuad(diamond, uv, {1, 1, 1, 1}, 0);
    // These corners lie inside the clip, which leaves the zero alpha as the one reason to drop the
    // quad.
    ctx.addQuad(cases[0].corners, uv, {1, 1, 1, 0}, 0);
    ASSERT_EQ(list.quads.size(), 1u) << "a transparent quad draws nothing";
    EXPECT_EQ(list.quads[0].corner[0], Vec2(50, -100)) << "a turned quad keeps its corners";
}

TEST(Drawing, RenderPhaseFeedsTheRenderer) {
    // Added before the render system, the widgets of a frame are drawn in that frame.
    eng::Engine engine;
    auto& ui = engine.addSystem(std::make_unique<ui::UiSystem>());
    auto& rs = engine.addSystem(
        std::make_unique<render::RenderSystem>(std::make_unique<render::NullRenderer>()));
    engine.activateScene(std::make_unique<eng::Scene>(engine, "draw"));
    GameObject& c = engine.scene()->createObject("Canvas");
    c.addComponent<ui::RectTransform>();
    c.addComponent<ui::Canvas>()->sortOrder = 2;
    GameObject& b = engine.scene()->createObject("img", &c.transform());
    b.addComponent<ui::RectTransform>();
    b.addComponent<ui::Image>();
    // A single step must carry the widget to the backend; lists built after the render system ran
    // would leave this frame without overlay quads.
    engine.step(0.02f);
    // The cast holds because the backend was built as a NullRenderer above.
    auto& null = static_cast<render::NullRenderer&>(rs.backend());
    EXPECT_EQ(null.lastFrame().overlaySortOrders, std::vector<int>{2});
    EXPECT_EQ(null.lastFrame().overlayQuads, 1u);
    EXPECT_EQ(ui.screenSize(), Vec2(float(rs.windowSize().width), float(rs.windowSize().height)));
}

TEST(Sprites, OurPicturesExistAndHaveShape) {
    auto& lib = ui::SpriteLibrary::shared();
    std::vector<std::string> names = {
        "white",        "ui/panel", "ui/frame",     "ui/button",       "ui/slot",    "ui/checkbox",
        "ui/checkmark", "ui/knob",  "ui/bar",       "ui/disc",         "ui/radial",  "ui/arrow",
        "ui/marker",    "ui/cross", "touch/button", "touch/stickBase", "touch/stick"};
    for (int i = 0; i <= 6; ++i)
        names.push_back("crosshair/" + std::to_string(i));
    for (int i = 0; i <= 4; ++i)
        names.push_back("glyphs/" + std::to_string(i));
    for (const std::string& n : names) {
        const ui::Sprite* s = lib.get(n);
        ASSERT_NE(s, nullptr) << n;
        const render::Image2D* img = render::TextureStore::shared().get(s->texture);
        ASSERT_NE(img, nullptr) << n;
        size_t opaque = 0, clear = 0;
        // Starting at byte 3 in steps of 4 reads alpha alone. Values from 10 to 128 count as
        // neither opaque nor clear.
        for (size_t i = 3; i < img->rgba.size(); i += 4) {
            opaque += img->rgba[i] > 128;
            clear += img->rgba[i] < 10;
        }
        size_t px = img->rgba.size() / 4;
        // More than 0.5 % of the pixels must be opaque. The division is whole, so for a picture
        // under 200 pixels the bound is 0 and one opaque pixel will do.
        EXPECT_GT(opaque, px / 200) << n;
        // These three are let off the demand for more than 5 % clear pixels.
        if (n != "white" && n != "ui/panel" && n != "ui/button") {
            EXPECT_GT(clear, px / 20) << n;
        }
    }
    EXPECT_EQ(lib.glyph(0)->size, Vec2(128, 64)); // the wide mouse-and-pad glyph
    EXPECT_EQ(lib.get("ui/panel")->border, eng::Vec4(16));
    EXPECT_EQ(lib.get("no/such/sprite"), nullptr);
}
