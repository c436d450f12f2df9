#pragma once
// Layout rectangles. A RectTransform places its object's transform inside the parent's
// rectangle by anchors, pivot, anchored position and size delta; rotation and scale stay
// the transform's own. In a screen-space canvas the world position of a widget is in
// screen pixels from the bottom-left, whatever the canvas scaling.
#include "engine/core/reflect.hpp"

#include <array>

namespace eng::ui {

struct Rect {
    Vec2 min{0}, size{0};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool contains(const Vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const Rect&) const = default;
};

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
    ENG_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f}, anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 sizeDelta{100, 100};

    /// Position of the pivot relative to the anchor reference point, in parent units.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(const Vec2& p);
    /// The rectangle in the object's own space (the pivot at the origin).
    Rect rect() const;
    Vec2 size() const { return rect().size; }
    /// Sets the size along an axis, keeping the anchors.
    void setSize(Axis axis, float size);
    void setSize(const Vec2& size);
    void setAnchorMin(const Vec2& a);
    void setAnchorMax(const Vec2& a);
    void setPivot(const Vec2& p);

    /// Corners bottom-left, bottom-right, top-right, top-left in world space.
    std::array<Vec3, 4> worldCorners() const;
    /// A world point (screen point for overlays) in the rectangle's own space.
    Vec2 worldToLocal(const Vec3& world) const;
    bool containsWorldPoint(const Vec3& world) const;

    RectTransform* parentRect() const;

    /// Where the anchors put the pivot in the parent's space: the origin of anchoredPosition.
    Vec2 anchorReference() const;
    /// Follows a change of the parent's size, anchors or pivot, keeping anchoredPosition.
    /// The layout pass calls it top-down each frame.
    void syncToParent();

    void Awake() override;

    static void Reflect(ClassBuilder<RectTransform>& c) {
        c.field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("pivot", &RectTransform::pivot)
            .field("anchoredPosition", &RectTransform::initialPosition_)
            .field("sizeDelta", &RectTransform::sizeDelta);
    }

private:
    Vec2 parentSize() const;
    void rebaseIfReparented() const;

    Vec2 initialPosition_{0};
    mutable Vec2 reference_{0};
    mutable Transform* referenceParent_ = nullptr;
    mutable bool referenced_ = false;
};

/// The RectTransform of an object, or null.
inline RectTransform* rectOf(GameObject& obj) {
    return obj.get<RectTransform>();
}

} // namespace eng::ui
