#pragma once
// Scroll views: a content rectangle moved inside a viewport by dragging, the wheel, code
// or linked scroll bars. Normalised positions run 0..1 (0 left / bottom). Setting one moves
// the content at once, unclamped, so several steps in a frame add up; the layout pass then
// clamps, updates the scroll bars and fires onValueChanged if the position moved for any
// reason, layout changes included. Elastic movement is clamped like Clamped.
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scrollbar.hpp"
#include "engine/ui/ui_event.hpp"

namespace eng::ui {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Behaviour,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
    ENG_COMPONENT(ScrollRect)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // this object's rectangle when empty
    bool horizontal = true, vertical = true;
    int movementType = int(MovementType::Clamped);
    float scrollSensitivity = 20; // content units per wheel step
    Ref<Scrollbar> horizontalScrollbar, verticalScrollbar;
    UiEvent<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    void setNormalizedPosition(const Vec2& p);
    float horizontalNormalizedPosition() const { return normalized(0); }
    float verticalNormalizedPosition() const { return normalized(1); }
    void setHorizontalNormalizedPosition(float v) { setNormalized(0, v); }
    void setVerticalNormalizedPosition(float v) { setNormalized(1, v); }

    /// Clamps, syncs the scroll bars and reports a moved position. The layout pass calls it.
    void layoutUpdate();

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(ClassBuilder<ScrollRect>& c) {
        c.field("content", &ScrollRect::content, Optional)
            .field("viewport", &ScrollRect::viewport, Optional)
            .field("horizontal", &ScrollRect::horizontal)
            .field("vertical", &ScrollRect::vertical)
            .field("movementType", &ScrollRect::movementType)
            .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
            .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar, Optional)
            .field("verticalScrollbar", &ScrollRect::verticalScrollbar, Optional)
            .field("onValueChanged", &ScrollRect::onValueChanged);
    }

private:
    RectTransform* view() const;
    /// Content bounds in the viewport's space.
    Rect contentBounds() const;
    float normalized(int axis) const;
    void setNormalized(int axis, float v);
    /// Moves the content by a vector in the viewport's space.
    void moveContent(const Vec2& viewDelta);
    void clamp();
    void syncScrollbar(Scrollbar* bar, int axis, float& last);

    Vec2 dragStartPointer_{0};
    Vec3 dragStartContent_{0};
    bool dragging_ = false;
    Vec2 lastReported_{-1};
    bool reported_ = false;
    float lastBar_[2] = {-1, -1};
};

} // namespace eng::ui
