#pragma once
// A live scene with the UI service on an 800 x 600 screen, widgets made in code, and input
// fed frame by frame.
#include "engine/core/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

#include <string>
#include <vector>

namespace uitest {

using eng::Vec2;
namespace ui = eng::ui;

/// Gives `g` a rectangle anchored at its parent's bottom-left, its bottom-left corner at `pos`.
inline ui::RectTransform& placeBottomLeft(eng::GameObject& g, Vec2 pos, Vec2 size) {
    auto* r = g.addComponent<ui::RectTransform>();
    r->setAnchorMin({0, 0});
    r->setAnchorMax({0, 0});
    r->setPivot({0, 0});
    r->sizeDelta = size;
    r->setAnchoredPosition(pos);
    return *r;
}

/// What widget events call in these tests: counts its calls and keeps the values passed.
class Tally : public eng::Behaviour {
    ENG_COMPONENT(Tally)
public:
    int count = 0;
    std::vector<float> floats;
    std::vector<bool> bools;
    void Hit() { ++count; }
    void Float(float v) { floats.push_back(v); }
    void Bool(bool v) { bools.push_back(v); }
    void AddTen() { count += 10; }
    static void Reflect(eng::ClassBuilder<Tally>& c) {
        c.method("Hit", &Tally::Hit)
            .method("Float", &Tally::Float)
            .method("Bool", &Tally::Bool)
            .method("AddTen", &Tally::AddTen);
    }
};

struct Ui {
    eng::Engine engine;
    ui::UiSystem* sys = nullptr;
    eng::Scene* scene = nullptr;
    ui::EventSystem* events = nullptr;
    float dt = 0.02f;

    explicit Ui(Vec2 screen = {800, 600}) {
        sys = &engine.addSystem(std::make_unique<ui::UiSystem>());
        sys->setScreenSize(screen);
        sys->setDrawing(false);
        engine.activateScene(std::make_unique<eng::Scene>(engine, "ui"));
        scene = engine.scene();
        events = scene->createObject("EventSystem").addComponent<ui::EventSystem>();
    }

    /// A screen-space canvas of constant pixel size.
    eng::GameObject& canvas(const std::string& name = "Canvas", int sortOrder = 0) {
        eng::GameObject& g = scene->createObject(name);
        g.addComponent<ui::RectTransform>();
        auto* c = g.addComponent<ui::Canvas>();
        c->sortOrder = sortOrder;
        c->fitToScreen();
        return g;
    }

    /// A rectangle under `parent`, placed as placeBottomLeft does.
    eng::GameObject& rect(eng::GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
        eng::GameObject& g = scene->createObject(name, &parent.transform());
        placeBottomLeft(g, pos, size);
        return g;
    }

    template <typename T>
    T* widget(eng::GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
        return rect(parent, name, pos, size).addComponent<T>();
    }

    /// A button with its image, the image the click target.
    ui::Button* button(eng::GameObject& parent, const std::string& name, Vec2 pos,
                       Vec2 size = {100, 40}) {
        eng::GameObject& g = rect(parent, name, pos, size);
        g.addComponent<ui::Image>();
        return g.addComponent<ui::Button>();
    }

    void frame(ui::UiInput in = {}) {
        in.realDt = dt;
        sys->feed(in);
        engine.step(dt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    /// The mouse at `p`: held, and whether it went down or up this frame.
    void mouse(Vec2 p, bool held, bool pressed = false, bool released = false) {
        ui::UiInput in;
        in.pointers.push_back({ui::PointerInput::MouseId, p, held, pressed, released});
        frame(in);
    }
    void click(Vec2 p) {
        mouse(p, false);
        mouse(p, true, true);
        mouse(p, false, false, true);
    }
    /// Presses at `from`, moves in `steps` frames to `to`, releases there.
    void dragMouse(Vec2 from, Vec2 to, int steps = 4) {
        mouse(from, false);
        mouse(from, true, true);
        for (int i = 1; i <= steps; ++i)
            mouse(from + (to - from) * (float(i) / steps), true);
        mouse(to, false, false, true);
    }
    void nav(Vec2 move, bool submit = false) {
        ui::UiInput in;
        in.move = move;
        in.submit = submit;
        frame(in);
    }
    eng::GameObject* selected() const { return events->currentSelectedGameObject(); }
    Tally& tally(const std::string& name = "tally") {
        return *scene->createObject(name).addComponent<Tally>();
    }
};

/// What handlers saw, in order.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

} // namespace uitest
