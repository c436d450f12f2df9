#pragma once
// The UI service. In the UI event phase it reads the frame's input (from the input service,
// or what a test fed) and dispatches events; in the layout pass it positions rectangles,
// runs layout groups, fitters and scroll views, and updates colour transitions; in the
// render phase it fills the overlay queue with one draw list per canvas (after LateUpdate,
// so what LateUpdate changes is drawn the same frame when this system is added before the
// render system).
#include "engine/core/engine.hpp"
#include "engine/render/draw2d.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_input.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace eng {
class OnScreenStick;
}

namespace eng::ui {

class Canvas;
class RectTransform;
class Selectable;
class ScrollRect;

class UiSystem : public System {
public:
    static constexpr Vec2 DefaultScreenSize{1920, 1080};

    UiSystem();
    ~UiSystem() override;

    /// The running engine's UI service, or null.
    static UiSystem* current();

    /// The pixel size of the screen: the one set here, else the render system's window.
    Vec2 screenSize() const;
    void setScreenSize(const Vec2& px) { screenSize_ = px; }

    /// Input for the next event phase instead of the input service's (tests, scripts).
    void feed(const UiInput& in) { fed_ = in; }
    /// Whether the mouse cursor is locked (no mouse pointer events then). By default it
    /// asks SDL's relative mouse mode.
    void setCursorLockedQuery(std::function<bool()> q) { cursorLocked_ = std::move(q); }
    /// Draw lists are built when a render system is present, or when forced on here.
    void setDrawing(std::optional<bool> on) { drawing_ = on; }

    EventSystem* eventSystem() const;
    InputModule& inputModule() { return module_; }
    const std::vector<Selectable*>& selectables() const { return selectables_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    /// Everything under a screen point on every canvas, topmost first.
    std::vector<RaycastHit> raycastAll(const Vec2& screen) const;
    /// One canvas and the canvases nested in it, topmost first.
    std::vector<RaycastHit> raycastCanvasTree(Canvas& canvas, const Vec2& screen) const;

    /// The layout pass alone (tests call it to settle a tree without a frame).
    void layoutNow();
    /// Builds this frame's draw lists into `queue`.
    void buildDrawLists(render::OverlayQueue& queue);

    void add(Canvas& c);
    void remove(Canvas& c);
    void add(Selectable& s);
    void remove(Selectable& s);
    void add(EventSystem& e);
    void remove(EventSystem& e);
    void add(ScrollRect& s);
    void remove(ScrollRect& s);

    void uiEventPhase() override;
    void layoutPhase() override;
    void renderPhase() override;
    void sceneUnloading(Scene& scene) override;

private:
    std::vector<RaycastHit> raycast(const Vec2& screen, Canvas* within) const;
    void layoutCanvas(Canvas& c);
    void layoutTree(GameObject& obj);
    void placeKnob(OnScreenStick& stick, RectTransform& rt);
    bool drawingWanted() const;

    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    std::vector<EventSystem*> eventSystems_;
    std::vector<ScrollRect*> scrollRects_;
    std::optional<Vec2> screenSize_;
    std::optional<UiInput> fed_;
    std::optional<bool> drawing_;
    std::function<bool()> cursorLocked_;
    InputAdapter adapter_;
    InputModule module_;
    struct Knob {
        Ref<OnScreenStick> stick;
        Vec2 home;
    };
    std::vector<Knob> knobs_;
};

} // namespace eng::ui
