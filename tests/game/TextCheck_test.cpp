// The text check over the game's texts: every file under assets/texts/ and every row held in
// code, in all ten languages. First the check itself on rows made to fail.
#include "text_check.hpp"

#include "Controllers/TextData.hpp"
#include "Objetos e Inventario/ObjInfoScript.hpp"
#include "fixtures/game/game_scene.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// clang-format off
const textos::Texto kColor = {
    "<color=#FF0000>Hola</color>", "<color=#FF0000>Hello</color>", "<color=#FF0000>Olá</color>",
    "<color=#FF0000>Ciao</color>", "<color=#FF0000>Salut</color>", "<color=#FF0000>Hallo</color>",
    "<color=#FF0000>Привет</color>", "<color=#FF0000>你好</color>", "<color=#FF0000>やあ</color>",
    "<color=#FF0000>안녕</color>"};
// First half of a prompt that is split around a glyph number, so each text ends in a tag left open
// on purpose. Japanese and Korean hold only the tag because their verb follows the glyph and sits
// in kCola.
const textos::Texto kCabeza = {
    "Presiona <sprite=", "Press <sprite=", "Pressione <sprite=", "Premi <sprite=",
    "Appuyez sur <sprite=", "Drücke <sprite=", "Нажмите <sprite=", "按 <sprite=", "<sprite=",
    "<sprite="};
// Second half of the same prompt. The Spanish and several other languages equal the English "> "
// exactly, yet the row must pass: a bare token has no words to translate, so it does not count as
// a copy.
const textos::Texto kCola = {"> ", "> ", "> ", "> ", "> ", "> ", ">, ", "> ", "> を押して", "> 눌러 "};
// clang-format on

textos::Texto With(textos::Texto fila, size_t lang, std::string_view text) {
    // The row arrives by value, so the shared constants stay intact and calls can be nested to
    // alter two languages of one row.
    fila[lang] = text;
    return fila;
}

// Puts each finding on its own line for the failure message; an empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

} // namespace

// Whole lists are compared, so the wording, the number of findings and their language order all
// matter. A fault must give exactly one message: an emptied English text, for example, must not
// also make other languages look like copies.
TEST(TextCheck, NamesTheLanguageOfEachFaultInARow) {
    const std::string k = "Talk.json: key 'intr'";
    struct Case {
        const char* name;
        // Indexes follow the language order es, en, pt, it, fr, de, ru, zh, ja, ko, so
        // With(kColor, 6, "") empties the Russian. Index 0 is the reference for markup and index 1
        // the reference for untranslated copies.
        textos::Texto fila;
        // Empty for a row that must pass. Markup is listed with "</color>" ahead of "<color=...>"
        // although the text opens with the latter, so the messages do not show the tags in text
        // order.
        std::vector<std::string> hallazgos;
    } cases[] = {
        {"sound row", kColor, {}},
        {"empty language", With(kColor, 6, ""), {k + ", language 'ru': missing or empty"}},
        {"English left in",
         With(kColor, 2, kColor[1]),
         {k + ", language 'pt': a copy of the English"}},
        {"Spanish is not English",
         With(kColor, 0, kColor[1]),
         {k + ", language 'es': a copy of the English"}},
        {"closing tag lost",
         With(kColor, 5, "<color=#FF0000>Hallo"),
         {k +
          ", language 'de': markup <color=#FF0000> unlike the Spanish </color> <color=#FF0000>"}},
        {"another colour",
         With(kColor, 4, "<color=#00FF00>Salut</color>"),
         {k + ", language 'fr': markup </color> <color=#00FF00> unlike the Spanish </color> "
              "<color=#FF0000>"}},
        {"misspelt tag",
         With(kColor, 7, "<colour=#FF0000>你好</color>"),
         {k + ", language 'zh': markup </color> <colour=#FF0000> unlike the Spanish </color> "
              "<color=#FF0000>"}},
        {"markup where the Spanish has none",
         With(With(kColor, 0, "Hola"), 9, "안녕"),
         {k + ", language 'en': markup </color> <color=#FF0000> unlike the Spanish (none)",
          k + ", language 'pt': markup </color> <color=#FF0000> unlike the Spanish (none)",
          k + ", language 'it': markup </color> <color=#FF0000> unlike the Spanish (none)",
          k + ", language 'fr': markup </color> <color=#FF0000> unlike the Spanish (none)",
          k + ", language 'de': markup </color> <color=#FF0000> unlike the Spanish (none)",
          k + ", language 'ru': markup </color> <color=#FF0000> unlike the Spanish (none)",
          k + ", language 'zh': markup </color> <color=#FF0000> unlike the Spanish (none)",
          k + ", language 'ja': markup </color> <color=#FF0000> unlike the Spanish (none)"}},
        {"no English to copy", With(kColor, 1, ""), {k + ", language 'en': missing or empty"}},
        // A prompt split around the glyph's number: the tag opens in one row, closes in the next.
        {"tag opened for the next row", kCabeza, {}},
        {"tag left unopened",
         With(kCabeza, 8, "を押して"),
         {k + ", language 'ja': markup (none) unlike the Spanish <sprite="}},
        {"bare token allowed to match", kCola, {}},
        {"tag not closed",
         With(kCola, 6, ", "),
         {k + ", language 'ru': markup (none) unlike the Spanish >"}},
        {"a '<' in the text is no tag", With(kColor, 3, "<color=#FF0000>Ciao < 3</color>"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::RevisarFila(k, c.fila), c.hallazgos) << c.name;
}

// Findings are gathered and asserted once at the end, so one run reports the faults of all files
// and rows instead of stopping at the first.
TEST(TextCheck, EveryTextFileAndCodeRowIsCompleteTranslatedAndMarkedUpLikeTheSpanish) {
    std::vector<std::string> hallazgos;
    // Counts regular files of whatever extension, before they are parsed. It feeds the lower bound
    // below, without which an empty folder would pass with no findings.
    size_t archivos = 0;
    for (const fs::directory_entry& e :
         fs::recursive_directory_iterator(TextData::Folder(ULB_SOURCE_DIR))) {
        if (!e.is_regular_file()) continue;
        ++archivos;
        if (e.path().extension() != ".json") {
            hallazgos.push_back(e.path().filename().string() + ": not a text file");
            continue;
        }
        // ReadAny needs no field list, which suits a walk that does not know which component owns
        // a file. A refused file adds its message and the walk goes on.
        eng::Result<TextData> data = TextData::ReadAny(e.path());
        if (!data) {
            hallazgos.push_back(data.status().message());
            continue;
        }
        for (const std::string& key : data->keys()) {
            // An alias yields the same ten texts as its target, so checking it too would report
            // each fault once more under another key.
            if (data->aliasOf(key)) continue; // checked where it is written out
            textos::Texto fila;
            // Dereferencing is sound here because the key comes from keys() and the index stays
            // within 0-9, the two conditions under which text() has a value.
            for (int lang = 0; lang < textos::NumIdiomas; ++lang)
                fila[size_t(lang)] = *data->text(key, lang);
            for (std::string& h :
                 test::RevisarFila(e.path().filename().string() + ": key '" + key + "'", fila))
                hallazgos.push_back(std::move(h));
        }
    }
    const std::vector<textos::Fila>& filas = textos::FilasDeCodigo();
    for (const textos::Fila& f : filas)
        for (std::string& h :
             test::RevisarFila(std::string(f.archivo) + ": row '" + f.nombre + "'", *f.texto))
            hallazgos.push_back(std::move(h));
    // Lower bounds rather than exact counts, so new files and rows can be added without touching
    // the test.
    EXPECT_GE(archivos, 4u) << "the conversations' files are read";
    EXPECT_GE(filas.size(), 12u) << "the prompts and the note's line are registered";
    EXPECT_TRUE(hallazgos.empty()) << Join(hallazgos);
}

// Names may read as in English (a revolver is a revolver in four languages); descriptions may
// not, and keep the Spanish markup.
TEST(TextCheck, EveryPlacedItemNamesItselfAndDescribesItselfInTenLanguages) {
    test::GameScene main("main");
    std::vector<std::string> hallazgos;
    int items = 0;
    // Walks all objects of the main scene and skips those without an ObjInfoScript, so an item
    // added to the scene is covered with no list to update.
    for (eng::GameObject* g : main.scene().allObjects()) {
        const ObjInfoScript* info = g->get<ObjInfoScript>();
        if (!info) continue;
        ++items;
        const std::string donde = "item '" + g->id() + "'";
        // A wrong count is recorded without leaving the item: the names that do exist are still
        // checked for emptiness, and the descriptions after them.
        if (info->Nombres.size() != size_t(textos::NumIdiomas))
            hallazgos.push_back(donde + ": " + std::to_string(info->Nombres.size()) + " names");
        for (size_t i = 0; i < info->Nombres.size(); ++i)
            if (info->Nombres[i].empty())
                hallazgos.push_back(donde + ", language '" + std::string(textos::Codigos[i]) +
                                    "': empty name");
        if (info->Descripciones.empty()) continue; // an item described nowhere yet
        // This has to end the item's turn, since the copy below reads ten entries and a shorter
        // list would be read past its end.
        if (info->Descripciones.size() != size_t(textos::NumIdiomas)) {
            hallazgos.push_back(donde + ": " + std::to_string(info->Descripciones.size()) +
                                " descriptions");
            continue;
        }
        textos::Texto fila;
        for (size_t i = 0; i < fila.size(); ++i)
            fila[i] = info->Descripciones[i];
        for (std::string& h : test::RevisarFila(donde + " description", fila))
            hallazgos.push_back(std::move(h));
    }
    EXPECT_GE(items, 40) << "the placed items are read";
    EXPECT_TRUE(hallazgos.empty()) << Join(hallazgos);
}
