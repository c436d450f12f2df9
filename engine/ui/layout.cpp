/*
 * Measures and places user interface rectangles for vertical stacks and content fitting. Both
 * preferred-size functions read a rectangle's content, and the height one asks a nested group,
 * which measures its own children, so measuring can recurse down the hierarchy. Nothing is cached:
 * each call gathers the children again. setChildWidths has to run before arrangeChildren wherever
 * a child's height or horizontal place depends on its width.
 */
#include "engine/ui/layout.hpp"

#include "engine/ui/text.hpp"

#include <algorithm>

namespace eng::ui {

ENG_REGISTER(LayoutElement)
ENG_REGISTER(VerticalLayoutGroup)
ENG_REGISTER(ContentSizeFitter)

namespace {
// A disabled LayoutElement counts as absent, so its sizes and its ignoreLayout both stop applying.
LayoutElement* overrideOf(RectTransform& r) {
    LayoutElement* e = r.get<LayoutElement>();
    return e && e->enabled() ? e : nullptr;
}
} // namespace

float preferredHeightOf(RectTransform& r) {
    // An override of 0 is a real height; only a negative one falls through to the text or group.
    if (LayoutElement* e = overrideOf(r); e && e->preferredHeight >= 0) return e->preferredHeight;
    if (Text* t = r.get<Text>(); t && t->enabled()) return t->preferredHeight();
    if (auto* g = r.get<VerticalLayoutGroup>(); g && g->enabled()) return g->preferredHeight();
    return r.size().y;
}

// A group is not consulted here, so a stack without an override or text reports the width it
// already has.
float preferredWidthOf(RectTransform& r) {
    if (LayoutElement* e = overrideOf(r); e && e->preferredWidth >= 0) return e->preferredWidth;
    if (Text* t = r.get<Text>(); t && t->enabled()) return t->preferredWidth();
    return r.size().x;
}

std::vector<RectTransform*> VerticalLayoutGroup::children() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        GameObject& g = t->gameObject();
        if (!g.activeSelf()) continue;
        RectTransform* r = g.get<RectTransform>();
        LayoutElement* e = r ? overrideOf(*r) : nullptr;
        if (r && !(e && e->ignoreLayout)) out.push_back(r);
    }
    return out;
}

// Shared by preferredHeight and arrangeChildren so that measuring and placing agree. An
// uncontrolled child of height 100 at scale 0.5 takes 50.
float VerticalLayoutGroup::childHeight(RectTransform& child) const {
    return childControlHeight ? preferredHeightOf(child)
                              : child.size().y * child.transform().localScale().y;
}

float VerticalLayoutGroup::preferredHeight() const {
    auto kids = children();
    float h = padding[2] + padding[3];
    // Spacing is added before every child but the first: three children of 20 with spacing 5 and
    // padding 10 + 10 give 20 + 60 + 10 = 90. With no children only the padding is left.
    for (size_t i = 0; i < kids.size(); ++i)
        h += childHeight(*kids[i]) + (i ? spacing : 0);
    return h;
}

void VerticalLayoutGroup::setChildWidths() {
    if (!childControlWidth) return;
    RectTransform* self = get<RectTransform>();
    if (!self) return;
    float inner = self->size().x - padding[0] - padding[1];
    for (RectTransform* c : children()) {
        // Equal x anchors make the anchor span 0, so setSize stores inner itself in sizeDelta.x
        // and the width no longer stretches with the parent.
        c->anchorMin.x = c->anchorMax.x = 0;
        c->setSize(Axis::Horizontal, inner);
    }
}

void VerticalLayoutGroup::arrangeChildren() {
    RectTransform* self = get<RectTransform>();
    if (!self) return;
    Rect r = self->rect();
    auto kids = children();
    std::vector<float> heights;
    float used = 0;
    for (RectTransform* c : kids) {
        heights.push_back(childHeight(*c));
        used += heights.back();
    }
    // The empty case is split off because size() - 1 is unsigned and would wrap to a huge count.
    used += spacing * (kids.empty() ? 0 : float(kids.size() - 1));
    float innerH = r.size.y - padding[2] - padding[3];
    float spare = innerH - used;
    // With an inner height of 100, two children of 30 and spacing 10, spare is 30 and each child
    // grows to 45. Overflowing children are not shrunk; spare then stays negative.
    if (childControlHeight && childForceExpandHeight && spare > 0 && !kids.empty()) {
        for (float& h : heights)
            h += spare / float(kids.size());
        spare = 0;
    }
    // Alignment 5 gives row 1 and column 2, the middle right. Values out of range go to the
    // nearest corner.
    int row = std::clamp(childAlignment, 0, 8) / 3, col = std::clamp(childAlignment, 0, 8) % 3;
    // y points up, so the stack starts at the top edge and y falls after each child.
    float y = r.max().y - padding[2] - (row == 1 ? spare * 0.5f : row == 2 ? spare : 0.f);
    float innerW = r.size.x - padding[0] - padding[1];
    for (size_t i = 0; i < kids.size(); ++i) {
        RectTransform* c = kids[i];
        // The height must be set before size() is read below, because the pivot offset depends on
        // it.
        if (childControlHeight) c->setSize(Axis::Vertical, heights[i]);
        Vec2 size = c->size() * Vec2(c->transform().localScale());
        float x = r.min.x + padding[0] +
                  (col == 1   ? (innerW - size.x) * 0.5f
                   : col == 2 ? innerW - size.x
                              : 0.f);
        // Place by the child's pivot, with its top-left corner at (x, y).
        Vec3 lp = c->transform().localPosition();
        // These are coordinates in the group's own space, whose origin is its pivot, so the
        // child's anchors play no part.
        c->transform().setLocalPosition(
            {x + c->pivot.x * size.x, y - (1 - c->pivot.y) * size.y, lp.z});
        y -= heights[i] + spacing;
    }
}

// Width goes first, so a height that depends on the width is measured against the new one.
void ContentSizeFitter::fit() {
    RectTransform* r = get<RectTransform>();
    if (!r) return;
    if (horizontalFit == int(FitMode::PreferredSize))
        r->setSize(Axis::Horizontal, preferredWidthOf(*r));
    if (verticalFit == int(FitMode::PreferredSize))
        r->setSize(Axis::Vertical, preferredHeightOf(*r));
}

} // namespace eng::ui
