/*
 * Checks that event calls written in scene data reach component methods, and that a call whose
 * argument does not fit its event is refused. The first test loads a menu from the fixtures and
 * drives it with pointer input, reading the results from Counter. The second writes a small scene
 * for each case and looks at the build result. The last makes the same check on a call added in
 * code.
 */
#include "engine/render/camera.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/slider.hpp"
#include "ui_fixture.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace uitest;
using eng::GameObject;

namespace {

// Reflect and ENG_REGISTER make the type and its two methods reachable by name, which the scene
// files rely on. last starts at -1, so it is clear whether Set has run.
class Counter : public eng::Behaviour {
    ENG_COMPONENT(Counter)
public:
    int hits = 0;
    float last = -1;
    void Hit() { ++hits; }
    void Set(float v) { last = v; }
    static void Reflect(eng::ClassBuilder<Counter>& c) {
        c.method("Hit", &Counter::Hit).method("Set", &Counter::Set);
    }
};
ENG_REGISTER(Counter)

std::string fixtures() {
    const char* src = std::getenv("ULB_SOURCE_DIR");
    return std::string(src ? src : ULB_SOURCE_DIR) + "/tests/fixtures/ui";
}

} // namespace

TEST(SceneData, WidgetsBindingsAndAWorldSpaceSign) {
    eng::Engine engine(eng::EngineConfig{fixtures()});
    auto& sys = engine.addSystem(std::make_unique<ui::UiSystem>());
    auto& rs = engine.addSystem(
        std::make_unique<eng::render::RenderSystem>(std::make_unique<eng::render::NullRenderer>()));
    // The second load runs just when the first fails, since the message is evaluated only then.
    ASSERT_TRUE(engine.loadSceneNow("menu").ok()) << engine.loadSceneNow("menu").message();
    engine.step(0.02f);
    eng::Scene& s = *engine.scene();
    auto* counter = s.findById("counter")->get<Counter>();
    ASSERT_NE(counter, nullptr);
    ASSERT_EQ(sys.eventSystem()->currentSelectedGameObject(), s.findById("play"));

    Vec2 screen = sys.screenSize();
    ASSERT_EQ(screen, Vec2(float(rs.windowSize().width), float(rs.windowSize().height)));
    float k = s.findById("canvas")->get<ui::Canvas>()->scale();
    // A click takes three frames: the pointer arrives, goes down, and comes up. Offsets from the
    // screen centre are in canvas units, so the callers multiply them by the scale k to get
    // pixels.
    auto clickAt = [&](Vec2 p) {
        for (int phase = 0; phase < 3; ++phase) {
            ui::UiInput in;
            in.pointers.push_back(
                {ui::PointerInput::MouseId, p, phase == 1, phase == 1, phase == 2});
            sys.feed(in);
            engine.step(0.02f);
        }
    };
    clickAt(screen * 0.5f + Vec2(0, 100 * k));
    EXPECT_EQ(counter->hits, 1);
    // The label's markup: colour, and the glyph counts one.
    EXPECT_EQ(s.findById("playLabel")->get<ui::Text>()->characterCount(), 7);

    // The slider's binding receives the value when the player moves it.
    auto* slider = s.findById("volume")->get<ui::Slider>();
    EXPECT_FLOAT_EQ(slider->value, 3);
    clickAt(screen * 0.5f + Vec2(150 * k, -50 * k)); // the right end
    EXPECT_FLOAT_EQ(slider->value, 10);
    EXPECT_FLOAT_EQ(counter->last, 10);

    // The sign is hit through the menu camera: enter binding, then the click.
    auto* cam = s.findById("cam")->get<eng::render::Camera>();
    // worldToViewport gives fractions of the screen, so multiplying by its size gives pixels: 0.5
    // on a screen 800 wide is 400.
    eng::Vec3 v = cam->worldToViewport({0, 1, 0});
    Vec2 onSign = Vec2(v) * screen;
    clickAt(onSign);
    EXPECT_FLOAT_EQ(counter->last, 42);
    EXPECT_EQ(counter->hits, 2);
    eng::Vec3 off = cam->worldToViewport({3, 1, 0});
    EXPECT_TRUE(sys.raycastAll(Vec2(off) * screen).empty());
    EXPECT_EQ(sys.raycastAll(onSign).front().gameObject, s.findById("signButton"));
}

TEST(SceneData, EventCallsAreCheckedAgainstTheValueTheEventPasses) {
    const struct {
        const char* name;
        const char* widget;
        const char* event;
        const char* method;
        const char* error; // empty: loads
    } cases[] = {
        {"a click for a float", "Button", "onClick", "Set",
         "menu.json: object 'w', component 'Button', field 'onClick': element 0: call "
         "Counter.Set on 'counter': it takes a float and its caller passes no argument"},
        {"a toggle's bool for a float", "Toggle", "onValueChanged", "Set",
         "call Counter.Set on 'counter': it takes a float and its caller passes a bool"},
        {"a slider's float", "Slider", "onValueChanged", "Set", ""},
        {"a slider's float to a method without one", "Slider", "onValueChanged", "Hit", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The process id keeps test runs at the same time out of each other's folder; the cases of
        // one run use it in turn.
        auto root =
            std::filesystem::temp_directory_path() / ("ulb_ui_calls_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "scenes");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the engine reads it.
        std::ofstream(root / "scenes" / "menu.json")
            << R"({"objects": [ { "id": "counter", "components": [ { "type": "Counter" } ] },
                { "id": "w", "components": [ { "type": "RectTransform" }, { "type": ")"
            << c.widget << R"(", ")" << c.event
            << R"(": [ { "target": "@counter", "component": "Counter", "method": ")" << c.method
            << R"(" } ] } ] } ] })";
        eng::Engine engine(eng::EngineConfig{root});
        auto built = engine.buildScene("menu");
        // Removed before the checks, because a failing ASSERT returns at once and would leave the
        // folder behind.
        std::filesystem::remove_all(root);
        if (*c.error) {
            ASSERT_FALSE(built.ok());
            EXPECT_NE(built.status().message().find(c.error), std::string::npos)
                << built.status().message();
        } else {
            EXPECT_TRUE(built.ok()) << built.status().message();
        }
    }
}

TEST(Events, ACallAddedInCodeMustTakeTheEventsValue) {
    Ui u;
    GameObject& c = u.canvas();
    ui::Button* b = u.button(c, "B", {0, 0});
    Tally& tally = u.tally();
    // The log is shared, so the sink in use is kept and put back after the refused call has been
    // counted.
    auto old = eng::Log::setSink(nullptr);
    int errors = eng::Log::errorCount();
    // add returns 0 for a refused call: a click passes nothing and Float needs a number. The call
    // below carries its own 2, so it is accepted.
    EXPECT_EQ(b->onClick.add(eng::Call(&tally, &Tally::Float)), 0);
    EXPECT_EQ(eng::Log::errorCount(), errors + 1);
    eng::Log::setSink(old);
    EXPECT_EQ(b->onClick.listenerCount(), 0u);
    EXPECT_NE(b->onClick.add(eng::Call(&tally, &Tally::Float, 2.f)), 0); // a fixed argument
    b->press();
    EXPECT_EQ(tally.floats, std::vector<float>{2.f});
}
