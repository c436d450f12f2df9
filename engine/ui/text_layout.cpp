/*
 * Breaks items into lines greedily, then places the lines in the rectangle. Builder::add appends
 * one laid item for each input item, with pens measured from the start of the line, and wraps when
 * the next one would not fit. Once the last line is closed, place measures the lines and moves the
 * pens into the rectangle's space. Lines are consecutive ranges of out.items, so the order of
 * items must not change.
 */
#include "engine/ui/text_layout.hpp"

#include <algorithm>
#include <cmath>

namespace eng::ui {

namespace {

bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool isSpace(const RichItem& it) {
    return it.kind == RichKind::Char && (it.cp == ' ' || it.cp == '\t' || it.cp == 0x3000);
}

// The open line lives in `line` and joins out.lines only when it ends, so out.lines.size() is its
// index. hardWidth ignores wrapping and restarts at line breaks only; widest keeps the largest
// finished one.
struct Builder {
    const std::vector<RichItem>& items;
    const TextLayoutSettings& s;
    FontLibrary& fonts;
    TextLayout out;
    TextLine line;
    float x = 0;
    float hardWidth = 0, widest = 0;
    size_t breakAt = SIZE_MAX; // laid index after which the line may break

    float advanceOf(const RichItem& it, int size) {
        if (it.kind == RichKind::Sprite) {
            float aspect = s.spriteAspect ? s.spriteAspect(it.sprite) : 1.f;
            return spriteHeight(size) * aspect + size * 0.1f;
        }
        if (it.kind == RichKind::LineBreak) return 0;
        if (it.cp == '\t') return fonts.glyph(' ', size, it.bold).advance * 4;
        return fonts.glyph(it.cp, size, it.bold).advance;
    }

    void measureLine(TextLine& l) {
        l.ascent = l.height = 0;
        l.width = 0;
        for (size_t i = l.first; i < l.first + l.count; ++i) {
            const LaidItem& li = out.items[i];
            LineMetrics m = fonts.line(li.size, items[li.item].bold);
            l.ascent = std::max(l.ascent, m.ascent);
            l.height = std::max(l.height, m.lineSkip);
            // Spaces do not extend the width, so those left hanging at a wrap do not disturb
            // centre or right alignment.
            if (!isSpace(items[li.item])) l.width = li.pen.x + li.width;
        }
        // Empty text, or text ending in a line break, leaves a line without items; it still needs
        // a height, taken from the nearest known font size.
        if (l.count == 0) {
            LineMetrics m = fonts.line(int(std::lround(lastSize())), false);
            l.ascent = m.ascent;
            l.height = m.lineSkip;
        }
    }

    float lastSize() {
        if (!out.items.empty()) return float(out.items.back().size);
        return items.empty() ? 36.f : items.front().size;
    }

    void endLine() {
        out.lines.push_back(line);
        line = TextLine{out.items.size(), 0};
        x = 0;
        breakAt = SIZE_MAX;
    }

    /// Moves the items after `after` onto a new line.
    void wrapAfter(size_t after) {
        // With items 0..4 on the line and a break after 2, the kept line has 3 items and the new
        // one starts at 3 with 2.
        size_t moveFrom = after + 1;
        TextLine kept = line;
        kept.count = moveFrom - kept.first;
        out.lines.push_back(kept);
        line = TextLine{moveFrom, out.items.size() - moveFrom};
        // When nothing moves, shifting by x itself brings the pen back to 0.
        float shift = moveFrom < out.items.size() ? out.items[moveFrom].pen.x : x;
        for (size_t i = moveFrom; i < out.items.size(); ++i) {
            out.items[i].pen.x -= shift;
            out.items[i].line = int(out.lines.size());
        }
        x -= shift;
        // The old index belongs to the line just closed.
        breakAt = SIZE_MAX;
        for (size_t i = moveFrom; i < out.items.size(); ++i)
            if (isSpace(items[out.items[i].item]) || breaksAnywhere(items[out.items[i].item].cp))
                breakAt = i;
    }

    void add(size_t index) {
        const RichItem& it = items[index];
        int size = std::max(1, int(std::lround(it.size)));
        if (it.kind == RichKind::LineBreak) {
            // The break stays as the last item of the line it ends, so it counts as a character
            // and gives an empty line its height.
            out.items.push_back({index, {x, 0}, 0, size, int(out.lines.size())});
            ++line.count;
            widest = std::max(widest, hardWidth);
            hardWidth = 0;
            endLine();
            return;
        }
        float adv = advanceOf(it, size);
        hardWidth += adv;
        // Spaces may hang past the edge instead of starting a line. Requiring an item on the line
        // keeps a rectangle narrower than one glyph from producing empty lines, and 0.01 absorbs
        // rounding.
        bool overflow = s.wrap && line.count > 0 && !isSpace(it) && x + adv > s.rect.size.x + 0.01f;
        if (overflow) {
            size_t last = out.items.size() - 1;
            // Take "ab cd" with advances of 10 in a width of 40: d would end at 50, and the last
            // break is the space at index 2. So c moves down to pen 0 and d follows at 10.
            if (breaksAnywhere(it.cp) || breakAt == SIZE_MAX)
                wrapAfter(last); // before this character
            else
                wrapAfter(breakAt);
        }
        out.items.push_back({index, {x, 0}, adv, size, int(out.lines.size())});
        ++line.count;
        x += adv;
        if (isSpace(it) || breaksAnywhere(it.cp)) breakAt = out.items.size() - 1;
    }

    void place() {
        float total = 0;
        // The total height must be known before vertical alignment, and measureLine needs pens
        // still relative to the line, hence a separate first pass.
        for (TextLine& l : out.lines) {
            measureLine(l);
            total += l.height * s.lineSpacing;
        }
        // y grows upwards, so lines descend from the top edge. For height 100 and total 40, middle
        // starts 30 lower and bottom 60 lower; text that is too tall gives a negative gap and
        // starts above the edge.
        float top = s.rect.max().y;
        if (s.vAlign == VAlign::Middle) top -= (s.rect.size.y - total) * 0.5f;
        if (s.vAlign == VAlign::Bottom) top -= s.rect.size.y - total;
        for (TextLine& l : out.lines) {
            float baseline = top - l.ascent;
            float free = s.rect.size.x - l.width;
            float x0 = s.rect.min.x + (s.hAlign == HAlign::Center  ? free * 0.5f
                                       : s.hAlign == HAlign::Right ? free
                                                                   : 0.f);
            for (size_t i = l.first; i < l.first + l.count; ++i) {
                out.items[i].pen.x += x0;
                out.items[i].pen.y = baseline;
            }
            top -= l.height * s.lineSpacing;
        }
        // hardWidth still holds the stretch after the last line break, which never reached widest.
        out.preferredSize = items.empty() ? Vec2(0) : Vec2(std::max(widest, hardWidth), total);
    }
};

} // namespace

TextLayout layoutText(const std::vector<RichItem>& items, const TextLayoutSettings& s,
                      FontLibrary& fonts) {
    Builder b{items, s, fonts, {}, {}};
    for (size_t i = 0; i < items.size(); ++i)
        b.add(i);
    // The last line has no break to close it; empty text therefore still has one line.
    b.out.lines.push_back(b.line);
    b.place();
    return std::move(b.out);
}

} // namespace eng::ui
