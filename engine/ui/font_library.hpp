#pragma once
// Fonts through SDL2_ttf: a Latin/Cyrillic face and the CJK collection, the primary face
// chosen by the UI language, the other one as the fallback for glyphs it lacks. Metrics work
// without a window; glyph images are packed into atlas pages of the shared TextureStore.
//
// Limits: sizes 1..512 px; atlas pages of 1024 x 1024, as many as needed; a change of
// language empties the caches.
#include "engine/core/status.hpp"
#include "engine/core/unicode.hpp"
#include "engine/render/draw2d.hpp"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng::ui {

enum class FontScript { Latin, Japanese, Korean, SimplifiedChinese, TraditionalChinese };

/// Where fonts come from; the defaults are the Debian font packages' paths.
struct FontFiles {
    std::string latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string latinBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    std::string cjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
};

struct LineMetrics {
    float ascent = 0, descent = 0, lineSkip = 0; // descent is positive, below the baseline
};

struct Glyph {
    float advance = 0;
    Vec2 offset{0}; // bottom-left of the ink box from the pen on the baseline
    Vec2 size{0};   // ink box
    bool provided = false;
    // Filled when rasterised.
    bool rasterised = false;
    render::TextureId texture = 0;
    Vec2 uvMin{0}, uvMax{0};
};

class FontLibrary {
public:
    explicit FontLibrary(FontFiles files = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    static FontLibrary& shared();

    /// Picks the primary face: "ja", "ko", "zh-Hans" (or "zh"), "zh-Hant"; anything else
    /// is Latin. Empties the caches when the script changes.
    void setLanguage(const std::string& code);
    FontScript script() const { return script_; }
    /// Ok when both font files opened; otherwise metrics are estimates and nothing is drawn.
    const Status& status() const { return status_; }
    /// Grows whenever the caches are emptied, so labels know to lay out again.
    uint64_t generation() const { return generation_; }

    const Glyph& glyph(char32_t cp, int size, bool bold);
    /// The glyph with its atlas image (rasterised on first use).
    const Glyph& rasterised(char32_t cp, int size, bool bold);
    LineMetrics line(int size, bool bold);
    /// Uploads atlas pages that changed since the last call.
    void flush();
    size_t atlasPages() const { return pages_.size(); }

private:
    struct Face;
    struct Page;
    TTF_Font* font(int face, int size, bool bold);
    int faceFor(char32_t cp, int size, bool bold);
    void rasterise(Glyph& g, char32_t cp, int size, bool bold);
    bool place(int w, int h, int& x, int& y, size_t& page);
    void clear();

    FontFiles files_;
    FontScript script_ = FontScript::Latin;
    Status status_;
    uint64_t generation_ = 1;
    bool ttfReady_ = false;
    std::map<std::tuple<int, int, bool>, TTF_Font*> fonts_; // (face, size, bold)
    std::map<std::tuple<char32_t, int, bool>, Glyph> glyphs_;
    std::map<std::pair<int, bool>, LineMetrics> lines_;
    std::vector<std::unique_ptr<Page>> pages_;
};

using eng::decodeUtf8;
using eng::encodeUtf8;

} // namespace eng::ui
