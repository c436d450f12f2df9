#include "engine/core/unicode.hpp"

#include <gtest/gtest.h>

TEST(Unicode, Utf16LengthCountsCodeUnitsNotBytes) {
    const struct {
        const char* text;
        size_t bytes, units;
    } cases[] = {
        {"", 0, 0},
        {"Hola", 4, 4},
        {"¡Qué frío!", 13, 10},
        {"日本語のテキスト", 24, 8}, // Japanese: three bytes, one unit each
        {"中文对话", 12, 4},
        {"한국어 대화", 16, 6},
        {"😀", 4, 2}, // past U+FFFF: a surrogate pair
        {"a😀b", 6, 4},
        {"𠀀𠀁", 8, 4},     // CJK Extension B, also outside the basic plane
        {"\xff", 1, 1},     // a stray byte reads as one replacement character
        {"\xe6\x97", 2, 2}, // a cut-off character: each byte on its own
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(c.text).size(), c.bytes) << c.text;
        EXPECT_EQ(eng::utf16Length(c.text), c.units) << c.text;
    }
    EXPECT_EQ(eng::decodeUtf8("a😀").size(), 2u);
    EXPECT_EQ(eng::encodeUtf8(0x1F600), "😀");
}
