/*
 * Keeps a parsed and laid-out copy of the label and rebuilds it only when an input changes. Every
 * accessor, and populate before drawing, goes through refresh, which compares a key of the inputs
 * with the last one. Drawing then walks layout_ and looks each entry up in items_, so the two must
 * come from the same layoutAt call.
 */
#include "engine/ui/text.hpp"

#include "engine/ui/sprites.hpp"

#include <algorithm>
#include <cmath>

namespace eng::ui {

ENG_REGISTER(Text)

namespace {
constexpr float SpriteDrop = 0.18f; // inline sprites sit this far (× size) below the baseline

float spriteAspect(int n) {
    const Sprite* s = SpriteLibrary::shared().glyph(n);
    return s && s->size.y > 0 ? s->size.x / s->size.y : 1.f;
}
} // namespace

// Holds what affects layout. Colour, faceDilate and maxVisibleCharacters are applied while drawing
// and stay out, so changing them costs no new layout. A new field that moves glyphs has to be
// added here, or the old layout stays.
Text::Key Text::currentKey() const {
    Key k;
    k.text = text;
    k.size = fontSize;
    k.min = fontSizeMin;
    k.max = fontSizeMax;
    k.spacing = lineSpacing;
    k.bold = bold;
    k.wrap = wordWrap;
    k.rich = richText;
    k.autoSize = autoSize;
    k.alignment = alignment;
    k.rect = rectTransform() ? rectTransform()->rect() : Rect{};
    k.fonts = FontLibrary::shared().generation();
    return k;
}

TextLayout Text::layoutAt(float size, const Rect& r) {
    // Overwrites items_ on each call, trial sizes included.
    items_ = parseRichText(text, {size, bold, richText, true});
    TextLayoutSettings s;
    s.rect = r;
    s.wrap = wordWrap;
    // Column and row of a 3 by 3 grid: alignment 5 gives 5 % 3 = 2, right, and 5 / 3 = 1, middle.
    s.hAlign = HAlign(std::clamp(alignment, 0, 8) % 3);
    s.vAlign = VAlign(std::clamp(alignment, 0, 8) / 3);
    s.lineSpacing = lineSpacing;
    s.spriteAspect = spriteAspect;
    return layoutText(items_, s, FontLibrary::shared());
}

void Text::refresh() {
    Key k = currentKey();
    if (valid_ && k == key_) return;
    key_ = k;
    valid_ = true;
    usedSize_ = fontSize;
    if (autoSize) {
        auto fits = [&](const TextLayout& l) {
            return l.preferredSize.y <= k.rect.size.y + 0.5f &&
                   (wordWrap || l.preferredSize.x <= k.rect.size.x + 0.5f);
        };
        int lo = int(std::ceil(fontSizeMin)), hi = int(std::floor(fontSizeMax));
        int best = lo;
        // Binary search for the largest whole size that fits. From 10 to 72 it tries 41 first,
        // then goes on in 42..72 if that fits or 10..40 if not. When nothing fits, best stays at
        // the minimum.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(layoutAt(float(mid), k.rect))) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        usedSize_ = float(std::max(1, best));
    }
    // Laid out again because the last size tried need not be the best one.
    layout_ = layoutAt(usedSize_, k.rect);
}

const TextLayout& Text::layout() {
    refresh();
    return layout_;
}

const std::vector<RichItem>& Text::items() {
    refresh();
    return items_;
}

int Text::characterCount() {
    return int(items().size());
}

float Text::preferredHeight() {
    return layout().preferredSize.y;
}

float Text::preferredWidth() {
    return layout().preferredSize.x;
}

float Text::fontSizeUsed() {
    refresh();
    return usedSize_;
}

int Text::lineCount() {
    return int(layout().lines.size());
}

void Text::drawItem(DrawContext& ctx, const LaidItem& li, const Color& base) {
    const RichItem& it = items_[li.item];
    if (it.kind == RichKind::LineBreak) return;
    if (it.kind == RichKind::Sprite) {
        const Sprite* s = SpriteLibrary::shared().glyph(it.sprite);
        if (!s) return;
        float h = spriteHeight(li.size);
        // The left inset is half of the 0.1 × size that the layout adds to a sprite's advance. At
        // size 20 the sprite starts 1 right of the pen and 3.6 below the baseline.
        Rect r{{li.pen.x + li.size * 0.05f, li.pen.y - h * SpriteDrop},
               {h * s->size.x / s->size.y, h}};
        // Sprites keep their own colours and take only the label's alpha.
        ctx.addRect(r, {{0, 0}, {1, 1}}, {1, 1, 1, base.a}, s->texture);
        return;
    }
    const Glyph& g = FontLibrary::shared().rasterised(it.cp, li.size, it.bold);
    if (!g.texture) return;
    // A colour from the markup replaces the label's, but its alpha is multiplied so that fading
    // the label fades it too.
    Color c = it.colored ? Color{it.color.r, it.color.g, it.color.b, it.color.a * base.a} : base;
    c.a *= std::clamp(1 + faceDilate, 0.f, 1.f);
    Rect r{li.pen + g.offset, g.size};
    ctx.addRect(r, {g.uvMin, g.uvMax - g.uvMin}, c, g.texture, true);
}

void Text::populate(DrawContext& ctx) {
    refresh();
    Color base = drawColor();
    // Hidden characters are still laid out, so revealing them never shifts the text.
    size_t visible = maxVisibleCharacters < 0 ? SIZE_MAX : size_t(maxVisibleCharacters);
    for (const LaidItem& li : layout_.items)
        if (li.item < visible) drawItem(ctx, li, base);
}

} // namespace eng::ui
