#pragma once
// Sliders: a value in [minValue, maxValue] set by pressing or dragging along the slider,
// or by left/right (up/down when vertical) while selected, in steps of a tenth of the range.
// Values set from code fire no event.
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace eng::ui {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public DragHandler, public InitializePotentialDragHandler {
    ENG_COMPONENT(Slider)
public:
    Ref<RectTransform> fillRect, handleRect;
    int direction = 0; // SliderDirection
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    UiEvent<float> onValueChanged;

    void setValue(float v, bool notify = false);
    float normalizedValue() const;
    void setNormalizedValue(float n, bool notify = false);
    /// The step of one navigation move.
    float stepSize() const;
    int axis() const { return direction >= 2 ? 1 : 0; }
    bool reversed() const { return direction == 1 || direction == 3; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnMove(AxisEventData& e) override;
    void updateVisual(float realDt) override;

    static void Reflect(ClassBuilder<Slider>& c) {
        c.base<Selectable>()
            .field("fillRect", &Slider::fillRect, Optional)
            .field("handleRect", &Slider::handleRect, Optional)
            .field("direction", &Slider::direction)
            .field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("value", &Slider::value)
            .field("onValueChanged", &Slider::onValueChanged);
    }

private:
    float clampValue(float v) const;
    void placeParts();
    void follow(const PointerEventData& e);
    Vec2 grabOffset_{0};
};

} // namespace eng::ui
