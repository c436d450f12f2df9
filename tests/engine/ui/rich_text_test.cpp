/*
 * Feeds label markup to parseRichText and checks the flat list of items that comes back, with an
 * item for a character, a sprite or a line break and the style that applies there. The helper
 * visible() turns the list into a plain string, so a test can compare what shows and use the same
 * index into the items. The cases go from styling, through text that only looks like a tag, to the
 * prefixes of a line being typed.
 */
#include "engine/ui/rich_text.hpp"

#include <gtest/gtest.h>

using namespace eng::ui;

namespace {
// One char per item keeps string positions equal to item positions. A code point of 0x80 or above
// becomes '?', because its UTF-8 form would take several bytes and shift the rest.
std::string visible(const std::vector<RichItem>& items) {
    std::string s;
    for (const RichItem& it : items)
        s += it.kind == RichKind::LineBreak ? '|'
             : it.kind == RichKind::Sprite  ? '#'
                                            : char(it.cp < 0x80 ? it.cp : '?');
    return s;
}
} // namespace

TEST(RichText, TagsStyleTheCharactersAfterThem) {
    auto items = parseRichText("a<color=#FF8000>b<size=+10>c<b>d</b><size=-4>e<size=50%>f<br>"
                               "<color=yellow>g</color>h<sprite=2>",
                               {20});
    // Asserted first, since the indexes below run to 9 and would read past the end of a shorter
    // list.
    ASSERT_EQ(visible(items), "abcdef|gh#");
    EXPECT_FALSE(items[0].colored);
    EXPECT_TRUE(items[1].colored);
    EXPECT_FLOAT_EQ(items[1].color.r, 1);
    EXPECT_NEAR(items[1].color.g, 128 / 255.f, 1e-6);
    EXPECT_FLOAT_EQ(items[1].color.b, 0);
    EXPECT_FLOAT_EQ(items[1].size, 20);
    EXPECT_FLOAT_EQ(items[2].size, 30); // +10 on the base size
    EXPECT_TRUE(items[3].bold);
    EXPECT_FALSE(items[4].bold);
    EXPECT_FLOAT_EQ(items[4].size, 16); // -4 on the base, not on +10
    EXPECT_FLOAT_EQ(items[5].size, 10);
    EXPECT_EQ(items[6].kind, RichKind::LineBreak);
    EXPECT_EQ(items[7].color, (eng::Color{1, 1, 0, 1}));
    EXPECT_FALSE(items[8].colored); // </color> returns to the label's colour
    EXPECT_EQ(items[9].kind, RichKind::Sprite);
    EXPECT_EQ(items[9].sprite, 2);
}

TEST(RichText, LaterTagsOverrideWithoutClosing) {
    auto items =
        parseRichText("<color=red>a<color=#00FF00>b<color=grey>c<size=40><size=12>d", {20});
    ASSERT_EQ(visible(items), "abcd");
    EXPECT_EQ(items[0].color, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(items[1].color, (eng::Color{0, 1, 0, 1}));
    EXPECT_EQ(items[2].color, (eng::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(items[3].size, 12);
}

TEST(RichText, NamedColoursTheMenusUse) {
    for (const char* n : {"white", "yellow", "red", "green", "grey", "cyan", "black"}) {
        eng::Color c;
        EXPECT_TRUE(namedColor(n, c)) << n;
        auto items = parseRichText(std::string("<color=") + n + ">x");
        ASSERT_EQ(visible(items), "x") << n;
        EXPECT_EQ(items[0].color, c) << n;
    }
}

// A tag with an unknown name or a value that does not parse stays whole in the text. In the last
// case just the first "<" stays: the bold tag after it still counts.
TEST(RichText, WhatIsNotATagShowsAsText) {
    struct Case {
        const char* in;
        const char* shown;
    } cases[] = {
        {"1 < 2 > 0", "1 < 2 > 0"},         {"I <3 you", "I <3 you"},
        {"<colour=red>x", "<colour=red>x"}, {"<color=#GG0000>x", "<color=#GG0000>x"},
        {"<color=#FFF>x", "<color=#FFF>x"}, {"<size=big>x", "<size=big>x"},
        {"<sprite=-1>", "<sprite=-1>"},     {"<<b>x", "<x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(visible(parseRichText(c.in)), c.shown) << c.in;
    EXPECT_EQ(visible(parseRichText("<b>x", {36, false, false})), "<b>x"); // markup off
}

TEST(RichText, TypingNeverShowsHalfATag) {
    // Typing appends one character at a time to the label; every prefix is parsed.
    const std::string line = "Hola <color=#FF8000>amigo<br><size=+4>ven<sprite=1> </size><b>ya</b>";
    const std::string full = visible(parseRichText(line));
    ASSERT_EQ(full, "Hola amigo|ven# ya");
    // The line is pure ASCII, so cutting it at a byte count cannot split a character. last holds
    // the previous length: text that has shown may not disappear when the next character arrives.
    size_t last = 0;
    for (size_t n = 0; n <= line.size(); ++n) {
        std::string shown = visible(parseRichText(line.substr(0, n)));
        EXPECT_EQ(shown.find('<'), std::string::npos) << "prefix " << n << ": " << shown;
        EXPECT_EQ(full.compare(0, shown.size(), shown), 0) << "prefix " << n << ": " << shown;
        EXPECT_GE(shown.size(), last);
        last = shown.size();
    }
    // A "<" that can no longer become a tag shows as soon as that is known.
    EXPECT_EQ(visible(parseRichText("a <")), "a ");
    EXPECT_EQ(visible(parseRichText("a <x")), "a <x");
    // Shown literally when hiding is off.
    EXPECT_EQ(visible(parseRichText("a <col", {36, false, true, false})), "a <col");
}

TEST(RichText, LaidOutCountIsVisibleCharacters) {
    // Sprites and line breaks count one each; tags count nothing.
    std::string s = "<color=#FFFFFF><size=+2>" + std::string(110, 'x') + "<br><sprite=0>abc";
    // 110 letters, one break, one sprite and three letters make 115.
    EXPECT_EQ(parseRichText(s).size(), 115u);
    EXPECT_EQ(parseRichText(s + "d").size(), 116u);
    EXPECT_EQ(stripRichText("<b>Hi</b><br>you"), "Hi\nyou");
}
