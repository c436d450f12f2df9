#pragma once
// Automatic layout, applied by the layout pass each frame: a vertical stack of the active
// children, a fitter that sizes a rectangle to its content, and per-child overrides.
#include "engine/ui/rect_transform.hpp"

namespace eng::ui {

/// Overrides what the layout reads from a child (values below 0 are unset).
class LayoutElement : public Behaviour {
    ENG_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;
    float preferredWidth = -1, preferredHeight = -1;
    static void Reflect(ClassBuilder<LayoutElement>& c) {
        c.field("ignoreLayout", &LayoutElement::ignoreLayout)
            .field("preferredWidth", &LayoutElement::preferredWidth)
            .field("preferredHeight", &LayoutElement::preferredHeight);
    }
};

/// Stacks the active children top to bottom, in sibling order.
class VerticalLayoutGroup : public Behaviour {
    ENG_COMPONENT(VerticalLayoutGroup)
public:
    Vec4 padding{0}; // left, right, top, bottom
    float spacing = 0;
    /// 0..8 as text alignment: where the stack sits (upper left ... lower right).
    int childAlignment = 0;
    /// Sets the children's widths to the inner width.
    bool childControlWidth = true;
    /// Sets the children's heights to their preferred heights.
    bool childControlHeight = false;
    /// Spreads spare height over the children when their heights are controlled.
    bool childForceExpandHeight = false;

    /// Padding plus the children's heights and the spacing between them.
    float preferredHeight() const;
    /// Widths of the children: the top-down half of the pass.
    void setChildWidths();
    /// Heights and places: the bottom-up half of the pass.
    void arrangeChildren();

    static void Reflect(ClassBuilder<VerticalLayoutGroup>& c) {
        c.field("paddingLeft", &VerticalLayoutGroup::padLeft_)
            .field("paddingRight", &VerticalLayoutGroup::padRight_)
            .field("paddingTop", &VerticalLayoutGroup::padTop_)
            .field("paddingBottom", &VerticalLayoutGroup::padBottom_)
            .field("spacing", &VerticalLayoutGroup::spacing)
            .field("childAlignment", &VerticalLayoutGroup::childAlignment)
            .field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
            .field("childControlHeight", &VerticalLayoutGroup::childControlHeight)
            .field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight);
    }
    void Awake() override { padding = {padLeft_, padRight_, padTop_, padBottom_}; }

private:
    std::vector<RectTransform*> children() const;
    float childHeight(RectTransform& child) const;
    float padLeft_ = 0, padRight_ = 0, padTop_ = 0, padBottom_ = 0;
};

enum class FitMode { Unconstrained = 0, PreferredSize = 2 };

/// Sizes its rectangle to the preferred size of what it holds (its text or its group).
class ContentSizeFitter : public Behaviour {
    ENG_COMPONENT(ContentSizeFitter)
public:
    int horizontalFit = 0; // FitMode
    int verticalFit = 0;
    void fit();
    static void Reflect(ClassBuilder<ContentSizeFitter>& c) {
        c.field("horizontalFit", &ContentSizeFitter::horizontalFit)
            .field("verticalFit", &ContentSizeFitter::verticalFit);
    }
};

/// What the layout reads from a rectangle: a LayoutElement, else a text, else a group,
/// else its present size.
float preferredHeightOf(RectTransform& rect);
float preferredWidthOf(RectTransform& rect);

} // namespace eng::ui
