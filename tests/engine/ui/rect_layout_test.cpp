/*
 * Checks where rectangles end up on an 800 by 600 screen for given anchors, pivots and sizes,
 * under canvas scaling, reparenting and a parent's resize, and then how a layout group and a size
 * fitter place and size their contents. Corners are compared in world space, which for these
 * canvases means screen pixels. Changes that depend on the layout pass are followed by a frame
 * before they are measured.
 */
#include "engine/ui/layout.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

using namespace uitest;
using eng::GameObject;

namespace {
ui::RectTransform& child(Ui& u, GameObject& parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos,
                         Vec2 delta) {
    // Sets anchors, pivot and size before the anchored position, so that what the position is
    // measured from is in place when it is written.
    GameObject& g = u.scene->createObject("r", &parent.transform());
    auto* r = g.addComponent<ui::RectTransform>();
    r->setAnchorMin(aMin);
    r->setAnchorMax(aMax);
    r->setPivot(pivot);
    r->sizeDelta = delta;
    r->setAnchoredPosition(pos);
    return *r;
}
void expectCorners(ui::RectTransform& r, Vec2 lo, Vec2 hi, const char* what) {
    // Corner 0 is the lower left and corner 2 the upper right, enough to fix an upright rectangle.
    auto c = r.worldCorners();
    EXPECT_NEAR(c[0].x, lo.x, 1e-3) << what;
    EXPECT_NEAR(c[0].y, lo.y, 1e-3) << what;
    EXPECT_NEAR(c[2].x, hi.x, 1e-3) << what;
    EXPECT_NEAR(c[2].y, hi.y, 1e-3) << what;
}
} // namespace

TEST(RectTransform, AnchorsPivotAndSizeGiveScreenPixels) {
    Ui u; // 800 x 600
    GameObject& c = u.canvas();
    struct Case {
        const char* name;
        // Position is the pivot's offset from the anchor, and delta adds to the span between the
        // anchors. Stretched with a delta of -40, the width is 800 - 40 = 760, which leaves 20 px
        // on either side. At the top right, 800 - 10 = 790 is the right edge and the 50 px width
        // puts the left one at 740.
        Vec2 aMin, aMax, pivot, pos, delta, lo, hi;
    } cases[] = {
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {350, 275},
         {450, 325}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {740, 540}, {790, 590}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {20, 10},
         {780, 590}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 520}, {800, 600}},
    };
    for (const Case& k : cases) {
        ui::RectTransform& r = child(u, c, k.aMin, k.aMax, k.pivot, k.pos, k.delta);
        expectCorners(r, k.lo, k.hi, k.name);
        EXPECT_NEAR(r.anchoredPosition().x, k.pos.x, 1e-4) << k.name;
        EXPECT_NEAR(r.anchoredPosition().y, k.pos.y, 1e-4) << k.name;
    }
}

TEST(RectTransform, ScaledCanvasKeepsWorldPositionsInScreenPixels) {
    Ui u({800, 600});
    GameObject& c = u.canvas();
    auto* canvas = c.get<ui::Canvas>();
    canvas->scaleMode = int(ui::ScaleMode::ScaleWithScreenSize);
    // Both axes give the same ratio, 800 / 1600 and 600 / 1200, so the choice between width and
    // height does not matter yet.
    canvas->referenceResolution = {1600, 1200};
    u.frame();
    EXPECT_FLOAT_EQ(canvas->scale(), 0.5f);
    EXPECT_EQ(canvas->canvasSize(), Vec2(1600, 1200));
    ui::RectTransform& r = child(u, c, {0, 0}, {0, 0}, {0, 0}, {200, 100}, {400, 200});
    expectCorners(r, {100, 50}, {300, 150}, "half scale");
    // Putting a widget at a screen point puts it under that point.
    r.transform().setPosition({640, 480, 0});
    EXPECT_NEAR(r.anchoredPosition().x, 1280, 1e-3);
    EXPECT_NEAR(r.anchoredPosition().y, 960, 1e-3);
    // Matching the height instead of the width.
    canvas->referenceResolution = {800, 300};
    canvas->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas->scale(), 2.f);
}

TEST(RectTransform, ReparentingKeepsTheScreenPosition) {
    Ui u;
    GameObject& c = u.canvas();
    GameObject& panel = u.rect(c, "panel", {100, 100}, {300, 300});
    GameObject& slot = u.rect(panel, "slot", {20, 30}, {50, 50});
    auto* r = slot.get<ui::RectTransform>();
    expectCorners(*r, {120, 130}, {170, 180}, "before");
    // Passing true keeps the world position, so the offset of (20, 30) within the panel at (100,
    // 100) turns into (120, 130) under the canvas.
    slot.transform().setParent(&c.transform(), true);
    slot.transform().setAsLastSibling();
    u.frame();
    expectCorners(*r, {120, 130}, {170, 180}, "under the canvas");
    EXPECT_NEAR(r->anchoredPosition().x, 120, 1e-3); // now measured from the canvas corner
    // And back to the old parent at the old local position.
    slot.transform().setParent(&panel.transform(), false);
    r->setAnchoredPosition({20, 30});
    expectCorners(*r, {120, 130}, {170, 180}, "back");
}

TEST(RectTransform, ParentResizeKeepsAnchoredPositions) {
    Ui u;
    GameObject& c = u.canvas();
    GameObject& panel = u.rect(c, "panel", {0, 0}, {200, 200});
    // Hangs from the middle of the panel's top edge: the anchor is at (100, 200), the top 10 px
    // below it at 190, and the sides 25 px to the left and right.
    ui::RectTransform& top = child(u, panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {50, 20});
    expectCorners(top, {75, 170}, {125, 190}, "before");
    // Moves the anchor to (200, 300), and the rectangle follows with its offset unchanged.
    panel.get<ui::RectTransform>()->sizeDelta = {400, 300};
    u.frame();
    expectCorners(top, {175, 270}, {225, 290}, "after the layout pass");
    EXPECT_NEAR(top.anchoredPosition().y, -10, 1e-4);
}

TEST(Layout, VerticalStackWithFittedTextAndPaper) {
    // A log page: a text that grows with its content inside a stack.
    Ui u;
    GameObject& c = u.canvas();
    GameObject& list = u.rect(c, "list", {0, 0}, {300, 500});
    auto* group = list.addComponent<ui::VerticalLayoutGroup>();
    group->padding = {10, 10, 5, 5};
    group->spacing = 4;
    group->childControlHeight = true;
    std::vector<ui::RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        GameObject& row = u.rect(list, "row" + std::to_string(i), {0, 0}, {10, 10});
        auto* e = row.addComponent<ui::LayoutElement>();
        // Heights of 30, 40 and 50 replace the 10 px given above, because the group controls the
        // height of its children.
        e->preferredHeight = 30.f + 10 * i;
        rows.push_back(row.get<ui::RectTransform>());
    }
    // Inactive, so the stack must leave it out; its 999 px would push the total far off.
    u.rect(list, "hidden", {0, 0}, {10, 999}).SetActive(false);
    u.frame();
    // The top edge of the first row: the list's height less the top padding. It then drops by a
    // row and a gap each time, from 495 to 461 to 417.
    float y = 500 - 5;
    for (int i = 0; i < 3; ++i) {
        auto k = rows[i]->worldCorners();
        EXPECT_NEAR(k[2].y, y, 1e-3) << i;
        EXPECT_NEAR(k[0].x, 10, 1e-3) << i;
        EXPECT_NEAR(k[2].x, 290, 1e-3) << i; // width controlled
        y -= 30 + 10 * i + 4;
    }
    // Padding, the three rows, two gaps of 4 and padding again, which makes 138. The hidden row
    // brings neither height nor a gap.
    EXPECT_NEAR(group->preferredHeight(), 5 + 30 + 40 + 50 + 8 + 5, 1e-3);

    // A fitted text: its height follows its lines (valid after the layout pass).
    GameObject& log = u.rect(c, "log", {400, 0}, {300, 10});
    auto* t = log.addComponent<ui::Text>();
    t->fontSize = 20;
    log.addComponent<ui::ContentSizeFitter>()->verticalFit = int(ui::FitMode::PreferredSize);
    t->text = "one";
    u.frame();
    // Measured after the frame and used as the yardstick, so the test does not depend on the exact
    // line height of the font.
    float oneLine = log.get<ui::RectTransform>()->size().y;
    EXPECT_GT(oneLine, 15);
    t->text = "one<br>two<br>three";
    u.frame();
    // Each break starts a new line, so the height should triple; the tolerance leaves room for
    // rounding.
    EXPECT_NEAR(log.get<ui::RectTransform>()->size().y, 3 * oneLine, 1.5);
}
