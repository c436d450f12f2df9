// The widget layer's frame cost: a menu canvas laid out and turned into draw lists, and
// rich-text layout of a long page.
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace eng;
namespace ui = eng::ui;

// Times a menu canvas being laid out and turned into draw lists, and a long text being measured
// again after a change. Both benchmarks build a Menu, which sets up the engine, the UI system, a
// scene and its widgets before the timed loop. This helper gives buttons, labels and the page zero
// anchors and pivot, so their positions are plain offsets from one corner of the parent.
GameObject& rect(Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject& g = s.createObject(name, &parent.transform());
    auto* r = g.addComponent<ui::RectTransform>();
    r->setAnchorMin({0, 0});
    r->setAnchorMax({0, 0});
    r->setPivot({0, 0});
    r->sizeDelta = size;
    r->setAnchoredPosition(pos);
    return g;
}

/// 120 buttons with labels and a page of log text.
struct Menu {
    Engine engine;
    // Points at the system held by engine, so it is valid only as long as this Menu.
    ui::UiSystem* sys;
    Menu() {
        sys = &engine.addSystem(std::make_unique<ui::UiSystem>());
        sys->setScreenSize({1280, 720});
        engine.activateScene(std::make_unique<Scene>(engine, "bench"));
        Scene& s = *engine.scene();
        s.createObject("EventSystem").addComponent<ui::EventSystem>();
        GameObject& c = s.createObject("Canvas");
        c.addComponent<ui::RectTransform>();
        c.addComponent<ui::Canvas>();
        for (int i = 0; i < 120; ++i) {
            // Ten columns, twelve rows: i = 37 lands at (875, 150). The last button ends at (1245,
            // 595), just short of the page at y = 600.
            GameObject& b = rect(s, c, "b", {float(i % 10) * 125, float(i / 10) * 50}, {120, 45});
            b.addComponent<ui::Image>()->setSprite("ui/button");
            b.addComponent<ui::Button>();
            GameObject& l = rect(s, b, "l", {5, 5}, {110, 35});
            auto* t = l.addComponent<ui::Text>();
            t->fontSize = 18;
            t->text = "<color=#202020>Opción " + std::to_string(i) + " <sprite=0>";
        }
        GameObject& page = rect(s, c, "page", {0, 600}, {1280, 120});
        auto* t = page.addComponent<ui::Text>();
        t->fontSize = 16;
        for (int i = 0; i < 20; ++i)
            t->text += "<color=yellow>Objetivo " + std::to_string(i) +
                       ":<color=white> llega al cementerio antes del anochecer.<br>";
    }
};

void BM_MenuLayoutAndDraw(benchmark::State& state) {
    Menu m;
    render::OverlayQueue q;
    m.sys->layoutNow();
    m.sys->buildDrawLists(q); // glyphs rasterised once
    for (auto _ : state) {
        // The queue is reused, so it is emptied first to keep one frame's lists from piling onto
        // the last.
        q.clear();
        m.sys->layoutNow();
        m.sys->buildDrawLists(q);
        benchmark::DoNotOptimize(q.lists().data());
    }
}
BENCHMARK(BM_MenuLayoutAndDraw)->Unit(benchmark::kMicrosecond);

void BM_RichTextRelayout(benchmark::State& state) {
    Menu m;
    Scene& s = *m.engine.scene();
    auto* t = s.findObject("page")->get<ui::Text>();
    // A copy of the original text: appending to it, not to t->text, lets the length grow only with
    // the digits of n.
    std::string base = t->text;
    int n = 0;
    for (auto _ : state) {
        t->text = base + std::to_string(n++); // a new text every time: a full layout
        // Asking for the height is what makes the new text get laid out here; no draw lists are
        // built.
        benchmark::DoNotOptimize(t->preferredHeight());
    }
}
BENCHMARK(BM_RichTextRelayout)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
