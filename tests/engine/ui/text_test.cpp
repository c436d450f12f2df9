/*
 * Checks how text gets from code points to glyphs on atlas pages, then to wrapped lines, and at
 * last to the quads a label draws. The helper lay() joins parser, settings and font library in one
 * call, and lineText() walks back from a laid out line to its characters. The font library is one
 * shared object that keeps its language between tests, so the tests that switch it go back to
 * English at the end.
 */
#include "engine/ui/font_library.hpp"
#include "engine/ui/text_layout.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

using namespace uitest;
using namespace eng::ui;

namespace {

TextLayout lay(const std::string& s, float width, float size = 20, bool wrap = true) {
    TextLayoutSettings st;
    st.rect = {{0, 0}, {width, 500}};
    st.wrap = wrap;
    return layoutText(parseRichText(s, {size}), st, FontLibrary::shared());
}

// A line holds a range of layout items, and each of these holds an index into the parsed items.
// The items passed in must therefore come from the same string that was laid out, as lay() parses
// its own copy.
std::string lineText(const std::vector<RichItem>& items, const TextLayout& l, size_t line) {
    std::string out;
    const TextLine& tl = l.lines[line];
    for (size_t i = tl.first; i < tl.first + tl.count; ++i)
        out += encodeUtf8(items[l.items[i].item].cp);
    return out;
}

/// Sample lines of the ten languages, with the arrows and ¡ the prompts use.
const char* const kLanguages[][2] = {
    {"es", "¡Presiona ← → para abrir la puerta! Ñandú, pingüino"},
    {"en", "Press the button to pick up the lamp"},
    {"pt", "Pressione para abrir a porta, coração, ação"},
    {"it", "Premi per aprire la porta, così è più città"},
    {"fr", "Appuyez pour ouvrir la porte, élève, garçon, où"},
    {"de", "Drücke, um die Tür zu öffnen: Größe, Straße ↑ ↓"},
    {"ru", "Нажмите, чтобы открыть дверь. Съешь же ещё"},
    {"zh-Hans", "按下按钮打开门，捡起灯笼。"},
    {"ja", "ボタンを押してドアを開ける。ランプを拾う。"},
    {"ko", "버튼을 눌러 문을 여세요. 램프를 줍습니다."},
};

} // namespace

TEST(Fonts, EveryLanguageHasItsGlyphsAndRasterises) {
    FontLibrary& f = FontLibrary::shared();
    ASSERT_TRUE(f.status().ok()) << f.status().message();
    for (auto& [lang, line] : kLanguages) {
        f.setLanguage(lang);
        for (char32_t cp : decodeUtf8(line)) {
            if (cp == ' ') continue;
            const Glyph& g = f.rasterised(cp, 24, false);
            EXPECT_TRUE(g.provided) << lang << " U+" << std::hex << uint32_t(cp);
            EXPECT_NE(g.texture, 0u) << lang << " U+" << std::hex << uint32_t(cp);
        }
        EXPECT_TRUE(f.rasterised('A', 24, true).provided) << lang << " bold";
    }
    f.setLanguage("ja");
    EXPECT_EQ(f.script(), FontScript::Japanese);
    f.setLanguage("en");
    EXPECT_EQ(f.script(), FontScript::Latin);
    // Coverage lands in the atlas: the page has ink where the glyph was put.
    const Glyph& g = f.rasterised(U'Ж', 32, false);
    f.flush();
    const eng::render::Image2D* page = eng::render::TextureStore::shared().get(g.texture);
    ASSERT_NE(page, nullptr);
    int ink = 0;
    // The UV corners times the page size give the glyph's pixel box. Pixels are four bytes with
    // alpha last: on a page 512 wide, x 2 and y 1 lie at (512 + 2) * 4 + 3 = 2059. Alpha over 128
    // counts as ink.
    for (int y = int(g.uvMin.y * page->height); y < int(g.uvMax.y * page->height); ++y)
        for (int x = int(g.uvMin.x * page->width); x < int(g.uvMax.x * page->width); ++x)
            ink += page->rgba[(size_t(y) * page->width + x) * 4 + 3] > 128;
    EXPECT_GT(ink, 40);
}

TEST(Fonts, ANewGlyphChangesItsPageInPlaceAndMovesItsVersion) {
    FontLibrary& f = FontLibrary::shared();
    f.setLanguage("en");
    eng::render::TextureStore& store = eng::render::TextureStore::shared();
    const Glyph& first = f.rasterised('Q', 41, false);
    f.flush();
    const eng::render::Image2D* page = store.get(first.texture);
    const uint8_t* pixels = page->rgba.data();
    const uint64_t before = store.version(first.texture);
    // 'R' must be new to the shared library; a glyph already there would leave nothing to upload
    // and the version would not move. first is read again after this, so its reference has to
    // outlive the addition.
    const Glyph& next = f.rasterised('R', 41, false); // same size: same page
    ASSERT_EQ(next.texture, first.texture);
    EXPECT_EQ(store.version(first.texture), before) << "renderers see it at the flush";
    f.flush();
    EXPECT_EQ(store.version(first.texture), before + 1);
    EXPECT_EQ(store.get(first.texture)->rgba.data(), pixels) << "the page is not copied";
    f.flush();
    EXPECT_EQ(store.version(first.texture), before + 1) << "nothing new, no upload";
}

TEST(TextLayout, WrapsAtSpacesBetweenCjkAndInsideLongWords) {
    FontLibrary::shared().setLanguage("en");
    auto items = parseRichText("the quick brown fox jumps", {20});
    TextLayout l = lay("the quick brown fox jumps", 110);
    ASSERT_GE(l.lines.size(), 2u);
    for (size_t i = 0; i < l.lines.size(); ++i)
        EXPECT_LE(l.lines[i].width, 110.01f) << lineText(items, l, i);
    EXPECT_EQ(lineText(items, l, 0).back(), ' '); // breaks after a space, not inside a word
    EXPECT_NE(lineText(items, l, 1).front(), ' ');

    TextLayout one = lay("the quick brown fox jumps", 1000);
    EXPECT_EQ(one.lines.size(), 1u);
    // The text has one size, so the height grows by one line height per line: three lines ask for
    // three times the single one.
    EXPECT_NEAR(l.preferredSize.y, one.preferredSize.y * l.lines.size(), 0.01);
    EXPECT_NEAR(l.preferredSize.x, one.preferredSize.x, 0.01); // unwrapped width

    // A single word has no space to break at, so it has to break between letters to fit.
    TextLayout word = lay("Supercalifragilistic", 60);
    EXPECT_GE(word.lines.size(), 3u);
    for (const TextLine& line : word.lines)
        EXPECT_LE(line.width, 60.01f);

    FontLibrary::shared().setLanguage("ja");
    TextLayout cjk = lay("ボタンを押してドアを開ける", 70);
    EXPECT_GE(cjk.lines.size(), 3u);
    for (const TextLine& line : cjk.lines)
        EXPECT_LE(line.width, 70.01f);
    FontLibrary::shared().setLanguage("en");
}

TEST(TextLayout, BreaksSizesAndSpritesShapeTheLines) {
    FontLibrary::shared().setLanguage("en");
    TextLayout l = lay("a<br><br>b", 500);
    // Two breaks in a row keep an empty line between the letters.
    EXPECT_EQ(l.lines.size(), 3u);
    TextLayout plain = lay("ab", 500), big = lay("a<size=+20>b", 500);
    // The tallest item sets the line height: b at 20 + 20 = 40 is twice the base size.
    EXPECT_GT(big.preferredSize.y, plain.preferredSize.y * 1.5f);
    TextLayout glyph = lay("Press <sprite=0> to open", 500);
    EXPECT_GT(glyph.preferredSize.x, lay("Press  to open", 500).preferredSize.x + 20);
    EXPECT_EQ(lay("", 500).preferredSize, Vec2(0));
}

TEST(Text, CountsSizesAndShrinksLikeTheMenusNeed) {
    Ui u;
    eng::GameObject& c = u.canvas();
    auto* t = u.widget<Text>(c, "label", {0, 0}, {300, 60});
    t->fontSize = 24;
    t->text = "<color=yellow>" + std::string(114, 'x') + "<sprite=1>";
    // The 114 letters and the sprite count, the colour tag does not. No frame is needed between
    // changing the text and reading the count.
    EXPECT_EQ(t->characterCount(), 115);
    t->text += "y";
    EXPECT_EQ(t->characterCount(), 116);
    t->text = "line";
    float one = t->preferredHeight();
    t->text = "line<br>line";
    EXPECT_NEAR(t->preferredHeight(), 2 * one, 0.5);

    t->text = "a long sentence that needs several lines in this small box for sure";
    float natural = t->preferredHeight();
    // The text has to overflow the 60 high box at size 24, or the shrinking below would prove
    // nothing.
    EXPECT_GT(natural, 60);
    t->autoSize = true;
    t->fontSizeMin = 8;
    t->fontSizeMax = 24;
    EXPECT_LT(t->fontSizeUsed(), 24);
    EXPECT_LE(t->preferredHeight(), 60.5f);

    // Typing by reveal count draws only the first characters.
    t->autoSize = false;
    t->text = "<b>Hi</b> there";
    // The bold tags take nothing from the count, so the 2 covers H and i, and two quads come out.
    // The fixture turns drawing off, so populate is called by hand.
    t->maxVisibleCharacters = 2;
    eng::render::DrawList2D list;
    DrawContext ctx{&list};
    t->populate(ctx);
    EXPECT_EQ(list.quads.size(), 2u);
    for (auto& q : list.quads)
        EXPECT_TRUE(q.alphaMask);
}
