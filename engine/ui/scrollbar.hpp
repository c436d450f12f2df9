#pragma once
// Scroll bars: a handle of `size` (0..1 of the track) at `value` (0..1). Dragging the
// handle, paging by a press beside it, or a move along the bar's axis towards no other
// selectable fires onValueChanged; code-set values do not.
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace eng::ui {

class Scrollbar : public Selectable,
                  public BeginDragHandler,
                  public DragHandler,
                  public InitializePotentialDragHandler {
    ENG_COMPONENT(Scrollbar)
public:
    Ref<RectTransform> handleRect;
    int direction = 2; // SliderDirection; bottom to top by default
    float value = 0;
    float size = 0.2f;
    int numberOfSteps = 0; // 0: continuous
    UiEvent<float> onValueChanged;

    void setValue(float v, bool notify = false);
    void setSize(float s);
    int axis() const { return direction >= 2 ? 1 : 0; }
    bool reversed() const { return direction == 1 || direction == 3; }
    float stepSize() const { return numberOfSteps > 1 ? 1.f / (numberOfSteps - 1) : 0.1f; }

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnMove(AxisEventData& e) override;
    void updateVisual(float realDt) override;

    static void Reflect(ClassBuilder<Scrollbar>& c) {
        c.base<Selectable>()
            .field("handleRect", &Scrollbar::handleRect, Optional)
            .field("direction", &Scrollbar::direction)
            .field("value", &Scrollbar::value)
            .field("size", &Scrollbar::size)
            .field("numberOfSteps", &Scrollbar::numberOfSteps)
            .field("onValueChanged", &Scrollbar::onValueChanged);
    }

private:
    float snapped(float v) const;
    void placeHandle();
    bool overHandle(const Vec2& screen) const;
    void dragTo(const Vec2& screen);
    Vec2 grabOffset_{0};
    bool dragging_ = false;
};

} // namespace eng::ui
