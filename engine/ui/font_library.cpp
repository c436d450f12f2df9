/*
 * Opens font faces on demand, measures glyphs and lines, and packs glyph images into atlas pages.
 * Measuring goes from glyph() through faceFor() to font(), and each result is cached by size and
 * weight; rasterised() adds the image through place() and marks the page dirty until flush()
 * reports it to the texture store. Cache keys leave out the script, so a change of script has to
 * go through clear(). Without usable fonts the same calls return estimated metrics and no images.
 */
#include "engine/ui/font_library.hpp"

#include "engine/core/log.hpp"

#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace eng::ui {

namespace {
constexpr int PageSize = 1024;
// Empty border around each glyph, which keeps filtered sampling from picking up a neighbour's ink.
constexpr int Padding = 1;
constexpr int LatinFace = 0, CjkFace = 1;

// Index of the regional face inside the CJK collection file, passed to TTF_OpenFontIndex.
int cjkIndex(FontScript s) {
    switch (s) {
    case FontScript::Korean:
        return 1;
    case FontScript::SimplifiedChinese:
        return 2;
    case FontScript::TraditionalChinese:
        return 3;
    default:
        return 0; // Japanese; also the fallback for Latin UIs
    }
}
} // namespace

// A page's pixels live in the texture store (written in place, so a new glyph costs no copy
// of the page).
struct FontLibrary::Page {
    render::Image2D* image = nullptr;
    render::TextureId texture = 0;
    bool dirty = false;
    struct Shelf {
        // A row of glyphs: y is its bottom edge in the page, x the next free column.
        int y, height, x;
    };
    std::vector<Shelf> shelves;
    // First row above the topmost shelf, where a new shelf would start.
    int nextY = 0;
};

FontLibrary::FontLibrary(FontFiles files) : files_(std::move(files)) {
    // On failure ttfReady_ stays false, which makes font() return null and all metrics fall back
    // to estimates.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        status_ = Status::Error(std::string("fonts: TTF_Init failed: ") + TTF_GetError());
        return;
    }
    ttfReady_ = true;
    // Only the regular files are checked, since font() can embolden them when a bold file is
    // absent.
    for (const std::string* p : {&files_.latin, &files_.cjk})
        if (!std::filesystem::exists(*p)) status_ = Status::Error("fonts: missing " + *p);
    if (!status_.ok()) Log::warning(status_.message() + " (text is measured, not drawn)");
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    clear();
    if (ttfReady_) TTF_Quit();
}

FontLibrary& FontLibrary::shared() {
    static FontLibrary lib;
    return lib;
}

// Invalidates every Glyph reference and texture id handed out so far; the new generation number
// tells holders to fetch them again.
void FontLibrary::clear() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
    glyphs_.clear();
    lines_.clear();
    for (auto& p : pages_)
        if (p->texture) render::TextureStore::shared().release(p->texture);
    pages_.clear();
    ++generation_;
}

void FontLibrary::setLanguage(const std::string& code) {
    // The exact Traditional codes are tested before the general "zh" prefix, which would otherwise
    // take them: "zh-TW" is Traditional, "zh-CN" Simplified.
    FontScript s = FontScript::Latin;
    if (code.starts_with("ja"))
        s = FontScript::Japanese;
    else if (code.starts_with("ko"))
        s = FontScript::Korean;
    else if (code == "zh-Hant" || code == "zh-TW" || code == "zh-HK")
        s = FontScript::TraditionalChinese;
    else if (code.starts_with("zh"))
        s = FontScript::SimplifiedChinese;
    if (s == script_) return;
    script_ = s;
    clear();
}

// Returns the cached font or opens it; null when it can't be opened.
TTF_Font* FontLibrary::font(int face, int size, bool bold) {
    if (!ttfReady_) return nullptr;
    size = std::clamp(size, 1, 512);
    auto key = std::make_tuple(face, size, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string& regular = face == LatinFace ? files_.latin : files_.cjk;
    const std::string& boldFile = face == LatinFace ? files_.latinBold : files_.cjkBold;
    bool haveBold = bold && std::filesystem::exists(boldFile);
    const std::string& path = haveBold ? boldFile : regular;
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), size, face == LatinFace ? 0 : cjkIndex(script_));
    // No bold file, so SDL_ttf thickens the regular face.
    if (f && bold && !haveBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    // A failed open is stored as null too, so the file isn't tried again for each glyph.
    fonts_[key] = f;
    return f;
}

// First face that has the glyph, the primary one for the script being asked first; -1 when neither
// has it.
int FontLibrary::faceFor(char32_t cp, int size, bool bold) {
    bool cjkFirst = script_ != FontScript::Latin;
    int order[2] = {cjkFirst ? CjkFace : LatinFace, cjkFirst ? LatinFace : CjkFace};
    for (int face : order)
        if (TTF_Font* f = font(face, size, bold); f && TTF_GlyphIsProvided32(f, Uint32(cp)))
            return face;
    return -1;
}

LineMetrics FontLibrary::line(int size, bool bold) {
    auto key = std::make_pair(size, bold);
    if (auto it = lines_.find(key); it != lines_.end()) return it->second;
    // Estimate for a missing font: at size 20, ascent 16, descent 4 and line skip 24.
    LineMetrics m{0.8f * size, 0.2f * size, 1.2f * size};
    int face = script_ == FontScript::Latin ? LatinFace : CjkFace;
    // SDL_ttf reports the descent as a negative number, hence the sign change.
    if (TTF_Font* f = font(face, size, bold))
        m = {float(TTF_FontAscent(f)), float(-TTF_FontDescent(f)), float(TTF_FontLineSkip(f))};
    lines_[key] = m;
    return m;
}

const Glyph& FontLibrary::glyph(char32_t cp, int size, bool bold) {
    auto key = std::make_tuple(cp, size, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    // Stands for glyphs no face provides, so text still takes up width: 11 pixels at size 20.
    g.advance = 0.55f * size;
    int face = faceFor(cp, size, bold);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (face >= 0 && TTF_GlyphMetrics32(font(face, size, bold), Uint32(cp), &minx, &maxx, &miny,
                                        &maxy, &adv) == 0) {
        g.provided = true;
        g.advance = float(adv);
        g.offset = {float(minx), float(miny)};
        g.size = {float(maxx - minx), float(maxy - miny)};
    }
    // Missing glyphs are cached as well. Map nodes don't move on insertion, so the reference lasts
    // until clear().
    return glyphs_[key] = g;
}

const Glyph& FontLibrary::rasterised(char32_t cp, int size, bool bold) {
    // Makes sure the entry exists with its metrics, so the lookup below finds it and can modify
    // it.
    glyph(cp, size, bold);
    Glyph& g = glyphs_[std::make_tuple(cp, size, bold)];
    if (!g.rasterised) {
        g.rasterised = true; // once, even when it fails
        if (g.provided && g.size.x > 0 && g.size.y > 0) rasterise(g, cp, size, bold);
    }
    return g;
}

// First fit: an existing shelf that is tall and free enough, then a new shelf, then a new page.
// False only for a box larger than a page.
bool FontLibrary::place(int w, int h, int& x, int& y, size_t& page) {
    if (w > PageSize || h > PageSize) return false;
    for (size_t i = 0; i < pages_.size(); ++i) {
        Page& p = *pages_[i];
        for (auto& s : p.shelves) {
            // With a shelf at x = 1000, a box 20 wide fits (1020) and moves x there; the next one
            // of 20 would reach 1040 and looks further.
            if (h <= s.height && s.x + w <= PageSize) {
                x = s.x, y = s.y, page = i;
                s.x += w;
                return true;
            }
        }
        if (p.nextY + h <= PageSize) {
            p.shelves.push_back({p.nextY, h, w});
            x = 0, y = p.nextY, page = i;
            p.nextY += h;
            return true;
        }
    }
    auto p = std::make_unique<Page>();
    render::Image2D blank;
    blank.width = blank.height = PageSize;
    blank.rgba.assign(size_t(PageSize) * PageSize * 4, 0);
    p->texture = render::TextureStore::shared().create(std::move(blank));
    p->image = render::TextureStore::shared().pixels(p->texture);
    pages_.push_back(std::move(p));
    // Recurses once at most, because a blank page takes any box that passed the size check.
    return place(w, h, x, y, page);
}

void FontLibrary::rasterise(Glyph& g, char32_t cp, int size, bool bold) {
    int face = faceFor(cp, size, bold);
    TTF_Font* f = face >= 0 ? font(face, size, bold) : nullptr;
    if (!f) return;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, Uint32(cp), SDL_Color{255, 255, 255, 255});
    if (!s) return;
    // The surface starts at the pen (or the ink, when it reaches left of the pen) and at
    // the ascent line; the ink box is cut out of it.
    int originX = std::min(0, int(g.offset.x));
    // For ascent 19 and an ink top of 15 the ink starts at surface row 4. An ink box starting at x
    // = 2 is read from column 2, one starting at -3 from column 0.
    int ascent = TTF_FontAscent(f);
    int w = int(g.size.x), h = int(g.size.y);
    int sx0 = int(g.offset.x) - originX, sy0 = ascent - int(g.offset.y + g.size.y);
    int ax = 0, ay = 0;
    size_t pi = 0;
    // A glyph too large for a page keeps texture 0 and is not retried, as rasterised is already
    // set.
    if (!place(w + 2 * Padding, h + 2 * Padding, ax, ay, pi)) {
        SDL_FreeSurface(s);
        return;
    }
    Page& p = *pages_[pi];
    SDL_LockSurface(s);
    for (int r = 0; r < h; ++r) {
        int sy = sy0 + r;
        int row = ay + Padding + (h - 1 - r); // atlas rows run bottom-up
        for (int c = 0; c < w; ++c) {
            int sx = sx0 + c;
            uint8_t a = 0;
            // Ink outside the surface becomes transparent. Blended surfaces are 32-bit ARGB, so
            // the top byte is the coverage.
            if (sx >= 0 && sy >= 0 && sx < s->w && sy < s->h)
                a = uint8_t(static_cast<const Uint32*>(static_cast<const void*>(
                                static_cast<const uint8_t*>(s->pixels) + sy * s->pitch))[sx] >>
                            24);
            uint8_t* px = &p.image->rgba[(size_t(row) * PageSize + ax + Padding + c) * 4];
            // White everywhere, with the shape in alpha alone, so the edges have no dark fringe
            // when filtered.
            px[0] = px[1] = px[2] = 255;
            px[3] = a;
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    p.dirty = true;
    g.texture = p.texture;
    // Padding is left out: a glyph 10 wide at ax = 0 spans 1/1024 to 11/1024. uvMin is the
    // bottom-left, matching the flipped rows.
    g.uvMin = {float(ax + Padding) / PageSize, float(ay + Padding) / PageSize};
    g.uvMax = {float(ax + Padding + w) / PageSize, float(ay + Padding + h) / PageSize};
}

// Call after the frame's rasterised() calls; many new glyphs on one page then cost a single touch.
void FontLibrary::flush() {
    for (auto& p : pages_) {
        if (!p->dirty) continue;
        render::TextureStore::shared().touch(p->texture);
        p->dirty = false;
    }
}

} // namespace eng::ui
