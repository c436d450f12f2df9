/*
 * Drives a slider, a toggle, a scrollbar and a scroll view with pointer and navigation input, and
 * checks their values, geometry and events. The builders place the widgets at round coordinates on
 * the 800 x 600 screen, so the expected numbers can be worked out by hand. A Tally bound to
 * onValueChanged records what the events pass. Several checks need one more frame first, because
 * clamping a value and moving a handle to it happen in the layout pass.
 */
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

using namespace uitest;
using eng::GameObject;

namespace {

struct SliderParts {
    ui::Slider* slider;
    ui::RectTransform* fill;
    ui::RectTransform* handle;
};

/// A horizontal slider across x 100..300 with a fill and a handle.
SliderParts makeSlider(Ui& u, GameObject& canvas) {
    GameObject& root = u.rect(canvas, "slider", {100, 100}, {200, 20});
    root.addComponent<ui::Image>();
    auto* s = root.addComponent<ui::Slider>();
    GameObject& fill = u.rect(root, "fill", {0, 0}, {0, 0});
    // The anchors run from (0, 0) to (0, 1), so the fill spans the slider's height and has no
    // width until the slider moves anchorMax.x.
    fill.get<ui::RectTransform>()->anchorMax = {0, 1};
    // Left out of raycasts so that a press lands on the slider's own image.
    fill.addComponent<ui::Image>()->raycastTarget = false;
    GameObject& handle = u.rect(root, "handle", {0, 0}, {10, 0});
    auto* hr = handle.get<ui::RectTransform>();
    hr->setPivot({0.5f, 0.5f});
    hr->anchorMax = {0, 1};
    hr->setAnchoredPosition({0, 0});
    s->fillRect = fill.get<ui::RectTransform>();
    s->handleRect = hr;
    return {s, fill.get<ui::RectTransform>(), hr};
}

} // namespace

TEST(Slider, PlayerChangesFireEventsCodeChangesDoNot) {
    Ui u;
    GameObject& c = u.canvas();
    SliderParts p = makeSlider(u, c);
    p.slider->minValue = 0;
    p.slider->maxValue = 10;
    Tally& tally = u.tally();
    std::vector<float>& events = tally.floats;
    p.slider->onValueChanged.add(eng::Call(&tally, &Tally::Float));

    p.slider->setValue(4);
    p.slider->value = 20; // written straight into the field: clamped by the layout pass
    u.frame();
    EXPECT_FLOAT_EQ(p.slider->value, 10);
    EXPECT_TRUE(events.empty());

    u.click({150, 110}); // a quarter along
    ASSERT_EQ(events.size(), 1u);
    // (150 - 100) / 200 is 0.25 of the range 0..10, so 2.5. The three frames of the click report
    // the change once.
    EXPECT_NEAR(p.slider->value, 2.5f, 1e-3);
    u.frame();
    EXPECT_NEAR(p.fill->anchorMax.x, 0.25f, 1e-4);
    EXPECT_NEAR(p.handle->anchorMin.x, 0.25f, 1e-4);
    EXPECT_NEAR(p.handle->worldCorners()[0].x, 145, 1e-2); // the handle centred on 150

    u.dragMouse({150, 110}, {250, 110}, 2);
    EXPECT_NEAR(p.slider->value, 7.5f, 1e-3);

    // Selected: left and right step by a tenth of the range.
    events.clear();
    p.slider->Select();
    // Each move adds 1, from 7.5 to 9.5. The empty frame between makes them two presses, not one
    // held direction.
    u.nav({1, 0});
    u.frame();
    u.nav({1, 0});
    EXPECT_NEAR(p.slider->value, 9.5f, 1e-3);
    EXPECT_EQ(events.size(), 2u);
    p.slider->wholeNumbers = true;
    // The layout pass rounds 9.5 to 10 before the step is taken.
    u.frame();
    u.nav({-1, 0});
    EXPECT_FLOAT_EQ(p.slider->value, 9); // 10 - 1
}

TEST(Toggle, ClicksFlipAndNotifyCodeSetsQuietly) {
    Ui u;
    GameObject& c = u.canvas();
    GameObject& box = u.rect(c, "box", {0, 0}, {40, 40});
    box.addComponent<ui::Image>();
    auto* t = box.addComponent<ui::Toggle>();
    auto* check = u.widget<ui::Image>(box, "check", {0, 0}, {40, 40});
    check->raycastTarget = false;
    t->graphic = check;
    Tally& tally = u.tally();
    const std::vector<bool>& events = tally.bools;
    t->onValueChanged.add(eng::Call(&tally, &Tally::Bool));
    u.frame();
    EXPECT_FLOAT_EQ(check->fadeAlpha(), 0);
    // Set in code, the mark shows at once, without a frame and without an event. The click then
    // turns it off and reports false.
    t->setIsOn(true);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(check->fadeAlpha(), 1);
    u.click({20, 20});
    EXPECT_FALSE(t->isOn);
    EXPECT_EQ(events, std::vector<bool>{false});
    t->interactable = false;
    u.click({20, 20});
    EXPECT_EQ(events.size(), 1u);
}

TEST(Scrollbar, HandleFollowsValueAndSizeAndDrags) {
    Ui u;
    GameObject& c = u.canvas();
    GameObject& track = u.rect(c, "bar", {700, 100}, {20, 400});
    track.addComponent<ui::Image>();
    auto* bar = track.addComponent<ui::Scrollbar>();
    GameObject& handle = u.rect(track, "handle", {0, 0}, {0, 0});
    handle.addComponent<ui::Image>()->raycastTarget = false;
    bar->handleRect = handle.get<ui::RectTransform>();
    // A quarter of the 400 high track is a handle of 100, which leaves 300 to travel: y 100..200
    // at value 0, 400..500 at value 1.
    bar->setSize(0.25f);
    bar->setValue(0);
    u.frame();
    auto k = handle.get<ui::RectTransform>()->worldCorners();
    EXPECT_NEAR(k[0].y, 100, 1e-3);
    EXPECT_NEAR(k[2].y, 200, 1e-3);
    bar->setValue(1);
    u.frame();
    k = handle.get<ui::RectTransform>()->worldCorners();
    EXPECT_NEAR(k[2].y, 500, 1e-3);

    Tally& tally = u.tally();
    const std::vector<float>& events = tally.floats;
    bar->onValueChanged.add(eng::Call(&tally, &Tally::Float));
    // Drag the handle from its middle (y 450) down by 150: a half of the free 300.
    u.dragMouse({710, 450}, {710, 300}, 3);
    EXPECT_NEAR(bar->value, 0.5f, 1e-3);
    EXPECT_FALSE(events.empty());
}

namespace {

struct ScrollView {
    ui::ScrollRect* scroll;
    ui::RectTransform* content;
    ui::Scrollbar* bar;
};

/// A 200 x 200 view at (100, 100) over a 200 x 1000 content, top-aligned, with a bar.
ScrollView makeScrollView(Ui& u, GameObject& canvas) {
    GameObject& view = u.rect(canvas, "view", {100, 100}, {200, 200});
    view.addComponent<ui::Image>();
    view.addComponent<ui::Mask>();
    auto* s = view.addComponent<ui::ScrollRect>();
    GameObject& content = u.rect(view, "content", {0, 0}, {200, 1000});
    auto* cr = content.get<ui::RectTransform>();
    // Anchors and pivot move to the top left before the position is set, as the position is
    // measured from them. Zero then means the content's top is at the view's top, and growth goes
    // downwards.
    cr->setAnchorMin({0, 1});
    cr->setAnchorMax({0, 1});
    cr->setPivot({0, 1});
    cr->setAnchoredPosition({0, 0});
    s->content = cr;
    s->horizontal = false;
    GameObject& track = u.rect(canvas, "bar", {310, 100}, {20, 200});
    auto* bar = track.addComponent<ui::Scrollbar>();
    GameObject& handle = u.rect(track, "handle", {0, 0}, {0, 0});
    bar->handleRect = handle.get<ui::RectTransform>();
    s->verticalScrollbar = bar;
    return {s, cr, bar};
}

} // namespace

TEST(ScrollRect, NormalisedPositionsClampInTheLayoutPass) {
    Ui u;
    GameObject& c = u.canvas();
    ScrollView v = makeScrollView(u, c);
    Tally& tally = u.tally();
    std::vector<float>& events = tally.floats; // the x position: a call takes one number
    v.scroll->onValueChanged.add(eng::Call(&tally, &Tally::Float));
    u.frame();
    // Position 1 is the top and 0 the bottom. The bar's size is the visible share, 200 / 1000.
    EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), 1, 1e-4); // top
    EXPECT_NEAR(v.bar->size, 0.2f, 1e-4);
    EXPECT_NEAR(v.bar->value, 1, 1e-4);

    v.scroll->setVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), 0.25f, 1e-4); // at once
    u.frame();
    EXPECT_NEAR(v.bar->value, 0.25f, 1e-4);
    ASSERT_EQ(events.size(), 1u);

    // Steps within one frame add up before the clamp: 0.95 + 0.1 - 0.1 stays 0.95.
    v.scroll->setVerticalNormalizedPosition(0.95f);
    // Clamping at once would cut 1.05 to 1, and the step back would end at 0.9.
    v.scroll->setVerticalNormalizedPosition(v.scroll->verticalNormalizedPosition() + 0.1f);
    EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), 1.05f, 1e-4);
    v.scroll->setVerticalNormalizedPosition(v.scroll->verticalNormalizedPosition() - 0.1f);
    u.frame();
    EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), 0.95f, 1e-4);
    v.scroll->setVerticalNormalizedPosition(1.3f);
    u.frame();
    EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), 1, 1e-4);

    // The content growing moves the position: an event without any input.
    events.clear();
    v.scroll->setVerticalNormalizedPosition(0);
    u.frame();
    // Drops the event from the move to the bottom, so the count below is of the growth alone. The
    // content stays 800 units scrolled, which is now 800 of 1800, so the position is no longer 0.
    events.clear();
    v.content->sizeDelta.y = 2000;
    u.frame();
    EXPECT_EQ(events.size(), 1u);
}

TEST(ScrollRect, WheelDragAndScrollbarMoveTheContent) {
    Ui u;
    GameObject& c = u.canvas();
    ScrollView v = makeScrollView(u, c);
    u.frame();
    ui::UiInput wheel;
    // The pointer rests on the view, so the wheel goes to it. A scroll of -2 moves 40 of the 800
    // hidden units: 1 - 0.05 = 0.95.
    wheel.pointers.push_back({ui::PointerInput::MouseId, {200, 200}, false});
    wheel.scroll = {0, -2}; // towards the player: further down the page
    u.frame(wheel);
    u.frame();
    EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), 1 - 40.f / 800, 1e-4);

    // The pointer ends at y 350, above the view's top edge at 300, and the drag still counts in
    // full: 40 + 200 = 240.
    u.dragMouse({200, 150}, {200, 350}, 4); // pull the page up by 200
    EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), 1 - 240.f / 800, 1e-4);

    v.bar->setValue(0.5f, true);
    u.frame();
    EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), 0.5f, 1e-4);
    // The bar forced to a handle size after the layout pass keeps it until the next pass.
    v.bar->setSize(0.08f);
    EXPECT_NEAR(v.bar->handleRect->anchorMax.y - v.bar->handleRect->anchorMin.y, 0.08f, 1e-5);
}
