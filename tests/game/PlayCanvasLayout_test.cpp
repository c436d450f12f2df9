// The play canvas at phone, desktop and tablet shapes: with a dialogue line and three answers
// showing, every widget lies on the screen and inside its parent, its text fits, the placed
// widgets keep apart, and on-screen controls are big enough for a thumb.
#include "main_scene_fixture.hpp"

#include "UI/DecisionesScript.hpp"
#include "UI/DialogScript.hpp"

#include "engine/input/on_screen_button.hpp"
#include "engine/input/on_screen_stick.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::ui::Rect;
using eng::ui::RectTransform;

struct ScreenShape {
    int width, height;
};

std::string shapeName(const ::testing::TestParamInfo<ScreenShape>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// Widgets that share screen space on purpose: the meter rings the crosshair, and the prompt
// line under the crosshair is empty while answers are offered (the player is talking).
const std::set<std::pair<std::string, std::string>> Layered = {
    {"Crosshair", "RadialBar"},
    {"InfoText", "Decision1"},
    {"InfoText", "Decision2"},
    {"InfoText", "Decision3"},
};

constexpr float Slack = 0.5f; // px of rounding

Rect screenRect(const RectTransform& r) {
    auto c = r.worldCorners();
    Vec2 lo(std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}));
    Vec2 hi(std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y}));
    return {lo, hi - lo};
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.min.x >= outer.min.x - Slack && inner.min.y >= outer.min.y - Slack &&
           inner.max().x <= outer.max().x + Slack && inner.max().y <= outer.max().y + Slack;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max().x - Slack && b.min.x < a.max().x - Slack &&
           a.min.y < b.max().y - Slack && b.min.y < a.max().y - Slack;
}

bool stretched(const RectTransform& r) {
    return r.anchorMin == Vec2(0) && r.anchorMax == Vec2(1);
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(int(r.min.x)) + ", " + std::to_string(int(r.min.y)) + ") " +
           std::to_string(int(r.size.x)) + " x " + std::to_string(int(r.size.y));
}

class PlayCanvasLayout : public test::MainSceneTest,
                         public ::testing::WithParamInterface<ScreenShape> {
protected:
    PlayCanvasLayout() : MainSceneTest(options(GetParam())) {}
    static eng::ServiceOptions options(const ScreenShape& shape) {
        eng::ServiceOptions o;
        o.width = shape.width;
        o.height = shape.height;
        return o;
    }

    void showDialogue() {
        auto* dialog = find<DialogScript>("dialogBox");
        auto* answers = find<DecisionesScript>("decisiones");
        ASSERT_TRUE(dialog && answers);
        dialog->nuevoDialogo("Good evening, traveller. The road north is not safe after dark, "
                             "and the ferry left an hour ago.",
                             1, 0.6f, 0.2f, 1, true);
        answers->Nuevas3Decisiones({}, {}, {}, "Give me a room for the night",
                                   "I will keep walking", "Who runs the ferry?", 0);
        step(240); // the line types out, the answers fade in
    }

    Rect screen() const { return {Vec2(0), Vec2(GetParam().width, GetParam().height)}; }

    /// Checks every active widget under `g`. Placed widgets are those that do not stretch
    /// over their parent, found through stretched layers (overlays, fades, groups); with
    /// `flatten` off (inside a placed widget) nothing more is collected.
    void walk(GameObject& g, const Rect& parent, std::vector<GameObject*>& placed, bool flatten) {
        for (eng::Transform* t : g.transform().children()) {
            GameObject& child = t->gameObject();
            auto* r = child.get<RectTransform>();
            if (!child.activeInHierarchy() || !r) continue;
            Rect box = screenRect(*r);
            SCOPED_TRACE(child.name() + " at " + describe(box));
            EXPECT_TRUE(inside(box, screen())) << "off screen";
            EXPECT_TRUE(inside(box, parent)) << "outside its parent " << describe(parent);
            checkText(child, box);
            checkTouchTarget(child, box);
            bool layer = flatten && stretched(*r);
            if (flatten && !layer) placed.push_back(&child);
            walk(child, box, placed, layer);
        }
    }

    void checkText(GameObject& g, const Rect& box) {
        auto* text = g.get<eng::ui::Text>();
        if (!text || !text->isActiveAndEnabled() || text->text.empty()) return;
        EXPECT_LE(text->preferredHeight(), box.size.y / canvasScale() + Slack)
            << "the text '" << text->text << "' is cut off";
    }

    // 7 mm on a 6.5-inch screen of this shape's pixels, the size of a thumb's tip.
    void checkTouchTarget(GameObject& g, const Rect& box) {
        if (!g.get<eng::OnScreenButton>() && !g.get<eng::OnScreenStick>()) return;
        float diagonal = std::hypot(float(GetParam().width), float(GetParam().height));
        float pixelsPerMm = diagonal / (6.5f * 25.4f);
        EXPECT_GE(std::min(box.size.x, box.size.y), 7 * pixelsPerMm) << "too small to touch";
        ++touchTargets;
    }

    float canvasScale() const { return scale; }

    void expectApart(const std::vector<GameObject*>& placed) {
        for (size_t i = 0; i < placed.size(); ++i)
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const std::string &a = placed[i]->name(), &b = placed[j]->name();
                if (Layered.count({a, b}) || Layered.count({b, a})) continue;
                Rect ra = screenRect(*placed[i]->get<RectTransform>());
                Rect rb = screenRect(*placed[j]->get<RectTransform>());
                EXPECT_FALSE(overlap(ra, rb))
                    << a << " " << describe(ra) << " overlaps " << b << " " << describe(rb);
            }
    }

    // Set from the canvas once it is laid out: screen pixels per canvas unit.
    float scale = 1;
    int touchTargets = 0;
};

TEST_P(PlayCanvasLayout, EveryWidgetIsOnScreenAndPlacedOnesKeepApart) {
    step(10);
    showDialogue();
    GameObject* canvas = engine.scene()->findById("playerCanvas");
    ASSERT_TRUE(canvas);
    auto* root = canvas->get<RectTransform>();
    ASSERT_TRUE(root);
    Rect whole = screenRect(*root);
    EXPECT_TRUE(inside(whole, screen()) && inside(screen(), whole))
        << "the canvas covers the screen: " << describe(whole);
    scale = whole.size.x / root->size().x;

    for (const char* id :
         {"dialogBox", "decision1", "decision2", "decision3", "crosshair", "staminaBar"})
        EXPECT_TRUE(engine.scene()->findById(id)->activeInHierarchy()) << id << " is showing";

    std::vector<GameObject*> placed;
    for (const char* id : {"playerCanvas", "dialogCanvas", "fadeCanvas"})
        walk(*engine.scene()->findById(id), screen(), placed, true);
    expectApart(placed);
    EXPECT_GE(placed.size(), 7u) << "dialogue box, three answers, crosshair, meter, stamina";

    // The touch controls hide while the player talks, so they are kept apart from each other
    // and from the widgets of play (stamina, its text), not from the dialogue box.
    std::vector<GameObject*> controls;
    walk(*engine.scene()->findById("touchCanvas"), screen(), controls, true);
    EXPECT_EQ(touchTargets, 12) << "eleven buttons and the stick";
    for (const char* id : {"staminaBar", "invTexto"})
        controls.push_back(engine.scene()->findById(id));
    expectApart(controls);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTabletShapes, PlayCanvasLayout,
                         ::testing::Values(ScreenShape{2400, 1080}, ScreenShape{2340, 1080},
                                           ScreenShape{1920, 1080}, ScreenShape{1280, 720},
                                           ScreenShape{2048, 1536}),
                         shapeName);

} // namespace
