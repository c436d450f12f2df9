// The text data loader: a component's file read whole, aliases followed, one language copied
// out as a column; every malformed file refused with one message naming file, key and language.
#include "Controllers/TextData.hpp"
#include "engine/nav/temp_dir.hpp"

#include "engine/core/engine.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

/// The fields of the small component the files below belong to.
const std::vector<std::string_view> kCampos = {"intr", "rsp1", "fnl"};

/// Ten texts "<code> <word>" in LangIndex order.
eng::Json Ten(const std::string& word) {
    // Position in the array is the language index, so Ten("hello")[6] is "ru hello" and [9] is "ko
    // hello". The code inside each text lets a test see which language it was given.
    eng::Json row = eng::Json::array();
    for (std::string_view code : textos::Codigos)
        row.push_back(std::string(code) + " " + word);
    return row;
}

// A valid document with one alias, "fnl" to "rsp1". Each call builds a new one, so a case can
// damage its copy without affecting the next.
eng::Json GoodDoc() {
    return {{"intr", Ten("hello")}, {"rsp1", Ten("yes")}, {"fnl", "rsp1"}};
}

/// A data root of the test's own: the texts folder of a fresh folder.
struct TempTexts {
    // Must stay declared before root, which is initialised from its path; members are built in
    // declaration order.
    navtest::TempDir dir;
    std::filesystem::path root = dir.path;
    TempTexts() { fs::create_directories(TextData::Folder(root)); }
    // Writing the same component again replaces its file, which lets a test read a good version
    // and then a broken one. The path is returned so it can go straight to a read.
    fs::path write(const std::string& component, const std::string& text) const {
        fs::path file = TextData::Folder(root) / (component + ".json");
        navtest::writeFile(file, text);
        return file;
    }
};

} // namespace

// Each row breaks one thing and expects the complete message. Only the missing file is named by
// its full path; the others use the bare file name, plus a line number when the JSON itself does
// not parse.
TEST(TextData, MalformedFilesNameFileKeyAndLanguage) {
    TempTexts t;
    const fs::path file = TextData::Folder(t.root) / "Talk.json";
    struct Case {
        const char* name;
        // Suits faults in well-formed JSON. Text that cannot be parsed, or whose top level is not
        // an object, goes in raw instead; change wins if both are set.
        std::function<void(eng::Json&)> change; // applied to the good document
        const char* raw;                        // or the file's text as written; neither: no file
        std::string message;
        // Set for the two parse failures, where only the start of the message is compared because
        // the rest comes from the JSON parser.
        bool prefix = false; // the parser's own words follow
    } cases[] = {
        {"missing file", nullptr, nullptr, file.string() + ": cannot be read"},
        {"damaged JSON", nullptr, "{ \"intr\": [\"es\", }", "Talk.json:1: bad JSON", true},
        {"bytes that are not UTF-8", nullptr,
         "{ \"intr\": [\"Espa\xf1"
         "a\"] }",
         "Talk.json:1: bad JSON", true},
        {"not an object", nullptr, "[\"es\", \"en\"]",
         "Talk.json: expected an object of texts by key"},
        {"nine languages", [](eng::Json& j) { j["rsp1"].erase(9); }, nullptr,
         "Talk.json: key 'rsp1': 9 languages, expected 10"},
        {"eleven languages", [](eng::Json& j) { j["rsp1"].push_back("extra"); }, nullptr,
         "Talk.json: key 'rsp1': 11 languages, expected 10"},
        {"a number for a text", [](eng::Json& j) { j["intr"][6] = 3; }, nullptr,
         "Talk.json: key 'intr', language 'ru': not a string"},
        {"empty text", [](eng::Json& j) { j["intr"][9] = ""; }, nullptr,
         "Talk.json: key 'intr', language 'ko': empty text"},
        {"unknown key for the component", [](eng::Json& j) { j["intro"] = Ten("typo"); }, nullptr,
         "Talk.json: key 'intro': unknown key for Talk"},
        {"missing key",
         [](eng::Json& j) {
             // "fnl" is pointed elsewhere as well, since it is an alias of "rsp1" and would
             // otherwise be a second fault in the same document.
             j.erase("rsp1");
             j["fnl"] = "intr";
         },
         nullptr, "Talk.json: key 'rsp1': missing"},
        {"neither texts nor alias", [](eng::Json& j) { j["fnl"] = 2; }, nullptr,
         "Talk.json: key 'fnl': expected ten texts or the name of another key"},
        {"alias of an unknown key", [](eng::Json& j) { j["fnl"] = "final"; }, nullptr,
         "Talk.json: key 'fnl': alias of unknown key 'final'"},
        {"alias of itself", [](eng::Json& j) { j["fnl"] = "fnl"; }, nullptr,
         "Talk.json: key 'fnl': alias cycle fnl -> fnl"},
        {"alias cycle",
         [](eng::Json& j) {
             // Two aliases naming each other. The chain is reported from "rsp1", which comes
             // before "fnl" in kCampos, and ends by repeating its first key.
             j["rsp1"] = "fnl";
             j["fnl"] = "rsp1";
         },
         nullptr, "Talk.json: key 'rsp1': alias cycle rsp1 -> fnl -> rsp1"},
    };
    for (const Case& c : cases) {
        // Clears the file of the previous row; otherwise the missing-file case could find an old
        // one. Removing a file that does not exist is no error.
        fs::remove(file);
        if (c.change) {
            eng::Json j = GoodDoc();
            c.change(j);
            t.write("Talk", j.dump());
        } else if (c.raw) {
            t.write("Talk", c.raw);
        }
        eng::Result<TextData> r = TextData::Read(file, kCampos);
        // Fatal on purpose: a file that was accepted has no error message to compare.
        ASSERT_FALSE(r.ok()) << c.name;
        const std::string& got = r.status().message();
        EXPECT_EQ(c.prefix ? got.substr(0, c.message.size()) : got, c.message) << c.name;
    }
}

TEST(TextData, AliasesFollowToTheWrittenOutTextInEveryLanguage) {
    TempTexts t;
    eng::Json j = GoodDoc();
    j["fnl"] = "rsp1";
    // The chain is now fnl -> rsp1 -> intr, so all three fields must end at the "hello" texts, in
    // each language.
    j["rsp1"] = "intr"; // an alias of an alias
    eng::Result<TextData> r = TextData::Read(t.write("Talk", j.dump()), kCampos);
    ASSERT_TRUE(r.ok()) << r.status().message();
    for (int lang = 0; lang < textos::NumIdiomas; ++lang) {
        std::string hello = std::string(textos::Codigos[size_t(lang)]) + " hello";
        EXPECT_EQ(r->text("fnl", lang), hello);
        EXPECT_EQ(r->column(lang), (std::vector<std::string_view>{hello, hello, hello}));
    }
    // Gives only the next step of the chain, "rsp1", and not the key where the text is finally
    // found. A written-out key has none.
    EXPECT_EQ(r->aliasOf("fnl"), "rsp1");
    EXPECT_EQ(r->aliasOf("intr"), std::nullopt);
}

TEST(TextData, AColumnFollowsTheComponentsFieldOrder) {
    TempTexts t;
    eng::Result<TextData> r = TextData::Read(t.write("Talk", GoodDoc().dump()), kCampos);
    ASSERT_TRUE(r.ok()) << r.status().message();
    EXPECT_EQ(r->keys(), (std::vector<std::string>{"intr", "rsp1", "fnl"}));
    // "ko yes" appears twice because "fnl" takes the text of "rsp1" but keeps its own place in the
    // column.
    EXPECT_EQ(r->column(9), (std::vector<std::string_view>{"ko hello", "ko yes", "ko yes"}));
    // Outside 0-9 there is nothing to copy, so a GenerateText leaves its fields alone.
    EXPECT_EQ(r->column(10), std::nullopt);
    // A bad language index or an unknown key gives an empty optional, not an error or a fallback
    // language.
    EXPECT_EQ(r->column(-1), std::nullopt);
    EXPECT_EQ(r->text("intr", 10), std::nullopt);
    EXPECT_EQ(r->text("nope", 0), std::nullopt);
}

// The extra key, which Read would refuse for this component, is accepted here. With no field list
// to set the order, the keys come back sorted by name.
TEST(TextData, ReadAnyTakesTheFilesKeysButChecksTheRest) {
    TempTexts t;
    eng::Json j = GoodDoc();
    j["extra"] = Ten("more");
    eng::Result<TextData> any = TextData::ReadAny(t.write("Talk", j.dump()));
    ASSERT_TRUE(any.ok()) << any.status().message();
    EXPECT_EQ(any->keys(), (std::vector<std::string>{"extra", "fnl", "intr", "rsp1"}));
    // Aliases are still resolved without a field list, so one that leads nowhere is refused with
    // the same message as in Read.
    j["fnl"] = "ghost";
    EXPECT_EQ(TextData::ReadAny(t.write("Talk", j.dump())).status().message(),
              "Talk.json: key 'fnl': alias of unknown key 'ghost'");
}

TEST(TextData, AComponentReadsItsFileUnderTheEnginesDataRoot) {
    TempTexts t;
    t.write("Talk", GoodDoc().dump());
    // ForComponent is given only a name, so the engine must exist first: its configured root is
    // where the texts folder is looked for.
    eng::Engine engine(eng::EngineConfig{t.root});
    eng::Result<TextData> r = TextData::ForComponent("Talk", kCampos);
    ASSERT_TRUE(r.ok()) << r.status().message();
    EXPECT_EQ(r->text("intr", 2), "pt hello");
    EXPECT_FALSE(TextData::ForComponent("Nobody", kCampos).ok());
}
