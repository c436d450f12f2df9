#pragma once
// Line breaking and placement of rich-text items inside a rectangle. Lines break at spaces
// and between CJK characters; a word longer than the line breaks where it must.
#include "engine/ui/font_library.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rich_text.hpp"

#include <functional>
#include <vector>

namespace eng::ui {

enum class HAlign { Left = 0, Center = 1, Right = 2 };
enum class VAlign { Top = 0, Middle = 1, Bottom = 2 };

struct TextLayoutSettings {
    Rect rect;
    bool wrap = true;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    float lineSpacing = 1; // times the font's line height
    /// Width over height of inline sprite N (1 when unknown).
    std::function<float(int)> spriteAspect;
};

struct LaidItem {
    size_t item = 0; // index into the items
    Vec2 pen{0};     // on the baseline, in the rectangle's space
    float width = 0; // advance (sprites: their drawn width)
    int size = 0;    // font size in pixels
    int line = 0;
};

struct TextLine {
    size_t first = 0, count = 0; // laid items of this line
    float width = 0, ascent = 0, height = 0;
};

struct TextLayout {
    std::vector<LaidItem> items;
    std::vector<TextLine> lines;
    Vec2 preferredSize{0}; // unwrapped width, height of the lines as wrapped
};

/// Height of an inline sprite for a font size.
inline float spriteHeight(int size) {
    return float(size);
}

TextLayout layoutText(const std::vector<RichItem>& items, const TextLayoutSettings& s,
                      FontLibrary& fonts);

} // namespace eng::ui
