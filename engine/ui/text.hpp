#pragma once
// Rich-text labels (markup: rich_text.hpp). Layout is computed on demand from the text,
// the size and the rectangle, so sizes and counts are valid as soon as the text is set.
#include "engine/ui/graphic.hpp"
#include "engine/ui/text_layout.hpp"

namespace eng::ui {

class Text : public Graphic {
    ENG_COMPONENT(Text)
public:
    Text() { raycastTarget = false; } // labels let rays through to their widget

    std::string text;
    float fontSize = 36;
    bool bold = false;
    /// 0..8: upper left, upper centre, upper right, middle left ... lower right.
    int alignment = 0;
    bool wordWrap = true;
    bool richText = true;
    float lineSpacing = 1;
    /// Characters drawn, from the first (-1: all); the typing effect reveals by it.
    int maxVisibleCharacters = -1;
    /// Shrinks the font, down to fontSizeMin, until the text fits the rectangle.
    bool autoSize = false;
    float fontSizeMin = 10, fontSizeMax = 72;
    /// Ink weight, -1..1 (0 normal); thinner faces draw lighter.
    float faceDilate = 0;

    /// Characters as laid out: tags removed, each sprite and line break counting one.
    int characterCount();
    /// Height of all lines at the rectangle's width (width unbounded when not wrapping).
    float preferredHeight();
    float preferredWidth();
    /// The size drawn (fontSize, or the fitted size with autoSize).
    float fontSizeUsed();
    int lineCount();
    const TextLayout& layout();
    const std::vector<RichItem>& items();

    void populate(DrawContext& ctx) override;

    static void Reflect(ClassBuilder<Text>& c) {
        c.base<Graphic>()
            .field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("bold", &Text::bold)
            .field("alignment", &Text::alignment)
            .field("wordWrap", &Text::wordWrap)
            .field("richText", &Text::richText)
            .field("lineSpacing", &Text::lineSpacing)
            .field("maxVisibleCharacters", &Text::maxVisibleCharacters)
            .field("autoSize", &Text::autoSize)
            .field("fontSizeMin", &Text::fontSizeMin)
            .field("fontSizeMax", &Text::fontSizeMax)
            .field("faceDilate", &Text::faceDilate);
    }

private:
    struct Key {
        std::string text;
        float size = 0, min = 0, max = 0, spacing = 0;
        bool bold = false, wrap = false, rich = false, autoSize = false;
        int alignment = 0;
        Rect rect;
        uint64_t fonts = 0;
        bool operator==(const Key&) const = default;
    };
    Key currentKey() const;
    void refresh();
    TextLayout layoutAt(float size, const Rect& r);
    void drawItem(DrawContext& ctx, const LaidItem& li, const Color& base);

    Key key_;
    bool valid_ = false;
    float usedSize_ = 0;
    std::vector<RichItem> items_;
    TextLayout layout_;
};

} // namespace eng::ui
