/*
 * Checks the text form of stored documents: an envelope with format, kind, checksum and data, and
 * the splitter that cuts a JSON object into the raw text of its members. No file is touched;
 * strings go straight in and out.
 */
#include "engine/persist/atomic_file.hpp"
#include "engine/persist/document.hpp"

#include <gtest/gtest.h>
#include <map>

TEST(Document, EncodesWithFormatKindAndAChecksumOverTheData) {
    eng::Json data = {{"b", {1, 2.5, "x"}}, {"a", nullptr}};
    std::string text = eng::encodeDocument("save", data);
    eng::Json whole = eng::Json::parse(text);
    EXPECT_EQ(whole["format"], eng::DocumentFormat);
    EXPECT_EQ(whole["kind"], "save");
    EXPECT_EQ(whole["data"], data);
    EXPECT_EQ(text.back(), '\n');

    // The last argument is the label that opens error messages, as in "f: not a preferences file".
    eng::LoadedDocument back = eng::decodeDocument("save", text, "f");
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.data, data);
    eng::LoadedDocument other = eng::decodeDocument("preferences", text, "f");
    EXPECT_FALSE(other.ok());
    EXPECT_EQ(other.error, "f: not a preferences file");

    // The checksum is over the bytes as written: the same data laid out otherwise is refused.
    std::string pretty = whole.dump(2);
    EXPECT_FALSE(eng::decodeDocument("save", pretty, "f").ok());
    EXPECT_EQ(eng::crc32("123456789"), 0xCBF43926u); // the standard check value
}

TEST(Document, SplitsAnObjectIntoItsMembersText) {
    struct Case {
        const char* text;
        std::map<std::string, std::string> members; // empty with ok = false: malformed
        bool ok;
    } cases[] = {
        {R"({})", {}, true},
        {R"({"a":1,"b":[1,{"c":"}"}],"d":"x\"}{"})",
         {{"a", "1"}, {"b", R"([1,{"c":"}"}])"}, {"d", R"("x\"}{")"}},
         true},
        {R"( { "k\u00e9y" : true , "n" : null , "f" : -1.5e+3 } )",
         {{"kéy", "true"}, {"n", "null"}, {"f", "-1.5e+3"}},
         true},
        {R"({"a":{"b":{"c":[]}}})", {{"a", R"({"b":{"c":[]}})"}}, true},
        {R"({"a":1)", {}, false},
        {R"({"a":[1,2})", {}, false},
        {R"({"a" 1})", {}, false},
        {R"({a:1})", {}, false},
        {R"({"a":1}x)", {}, false},
        {R"({"a":"unterminated})", {}, false},
        {R"([1,2])", {}, false},
        {"", {}, false},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> got;
        bool ok = eng::splitJsonObject(c.text, got);
        EXPECT_EQ(ok, c.ok) << c.text;
        // On malformed input only the false result is checked, so callers get no promise here
        // about what is left in the map.
        if (c.ok) {
            EXPECT_EQ(got, c.members) << c.text;
        }
    }
}
