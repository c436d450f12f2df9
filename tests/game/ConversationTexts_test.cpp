// The texts of the tavern and harbour-road conversations: each file holds exactly its class's
// fields, the answer labels read as the English buttons do, no line carries markup, and the
// texts that two fields share are the same where they should be and only there.
#include "text_check.hpp"

#include "Controllers/TextData.hpp"
#include "NPCs/FernandoDial.hpp"
#include "NPCs/NPC1Dial.hpp"
#include "NPCs/NPC2Dial.hpp"
#include "NPCs/NPC3Dial.hpp"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Loads the JSON text file of each conversation class once and compares its contents with the
// fields the class declares and with tables kept in the tests. Clases() lists the four classes,
// and Datos() looks a class up there, reads its file on first request and keeps the result, so the
// tests share the parsed files and can run in any order. A Clase holds the field names as strings,
// with campos as views into them, the form that TextData::Read is given.
struct Clase {
    const char* nombre;
    std::vector<std::string> nombres;
    std::vector<std::string_view> campos;
    // Members are initialised in declaration order, so nombres is filled before campos takes views
    // of it. Swapping the two declarations would build the views from a vector that does not exist
    // yet.
    Clase(const char* n, const conversacion::Definicion& d)
        : nombre(n), nombres(d.campos()), campos(nombres.begin(), nombres.end()) {}
    // A copy's campos would still point into the strings of the original. Deleting the copy also
    // leaves no implicit move, which is why the list holds the entries through unique_ptr.
    Clase(const Clase&) = delete;
};

/// The classes and their text fields, as the classes declare them.
const std::vector<std::unique_ptr<Clase>>& Clases() {
    static const std::vector<std::unique_ptr<Clase>> clases = [] {
        std::vector<std::unique_ptr<Clase>> c;
        c.push_back(std::make_unique<Clase>("FernandoDial", FernandoDial::Def));
        c.push_back(std::make_unique<Clase>("NPC1Dial", NPC1Dial::Def));
        c.push_back(std::make_unique<Clase>("NPC2Dial", NPC2Dial::Def));
        c.push_back(std::make_unique<Clase>("NPC3Dial", NPC3Dial::Def));
        return c;
    }();
    return clases;
}

/// The class's file, read once with its fields.
const TextData& Datos(std::string_view nombre) {
    // std::less<> lets find() take the string_view without building a string. Map nodes do not
    // move on insertion, so references returned earlier stay valid while more files are added.
    static std::map<std::string, TextData, std::less<>> leidos;
    if (auto it = leidos.find(nombre); it != leidos.end()) return it->second;
    const Clase* clase = nullptr;
    for (const auto& c : Clases())
        if (c->nombre == nombre) clase = c.get();
    // A name outside Clases() ends the calling test with this exception before any file is opened.
    if (!clase) throw std::logic_error("no class " + std::string(nombre));
    eng::Result<TextData> r = TextData::Read(
        TextData::Folder(ULB_SOURCE_DIR) / (std::string(nombre) + ".json"), clase->campos);
    EXPECT_TRUE(r.ok()) << r.status().message();
    // A failed read is stored as a default TextData, so the failure above is reported once and
    // later calls get the same entry without reading again.
    return leidos.emplace(std::string(nombre), r.ok() ? std::move(r.value()) : TextData())
        .first->second;
}

} // namespace

TEST(ConversationTexts, EachFileHoldsItsClassesFieldsWithoutMarkup) {
    for (const auto& p : Clases()) {
        const Clase& c = *p;
        const TextData& data = Datos(c.nombre);
        // The counts must agree first, because the loop below uses the position in the column as
        // an index into campos. Only the number is compared here; the names themselves went to
        // TextData::Read.
        ASSERT_EQ(data.keys().size(), c.campos.size()) << c.nombre;
        for (int lang = 0; lang < textos::NumIdiomas; ++lang) {
            std::optional<std::vector<std::string_view>> columna = data.column(lang);
            ASSERT_TRUE(columna) << c.nombre;
            // Comparing with an empty list, rather than asking whether the result is empty, makes
            // a failure print what Marcas returned.
            for (size_t k = 0; k < columna->size(); ++k)
                EXPECT_EQ(test::Marcas((*columna)[k]), std::vector<std::string>{})
                    << c.nombre << " " << c.campos[k] << " " << textos::Codigos[size_t(lang)];
        }
    }
}

TEST(ConversationTexts, AnswerLabelsReadAsTheEnglishButtons) {
    struct Label {
        const char* clase;
        const char* campo;
        const char* ingles;
    } labels[] = {
        {"FernandoDial", "respuesta1", "I'll be fine, thank you very much"},
        {"FernandoDial", "respuesta2", "Any advice?"},
        {"FernandoDial", "respuesta1x1", "Have you ever seen it?"},
        {"FernandoDial", "respuesta1x2", "Maybe it does exist"},
        {"FernandoDial", "respuesta2x1", "Is that what the Ulbrenteza looks like?"},
        {"FernandoDial", "respuesta2x2", "Don't worry about that"},
        {"NPC1Dial", "respuesta1", "Yep"},
        {"NPC1Dial", "respuesta2", "Why do you ask?"},
        {"NPC1Dial", "respuesta3", "Something happen?"},
        {"NPC1Dial", "respuesta1x1", "I'll be fine, no worries"},
        {"NPC1Dial", "respuesta1x2", "What do you mean?"},
        {"NPC1Dial", "respuesta1x3", "Did you spot something weird?"},
        {"NPC1Dial", "respuesta2x3", "Did you see anything unusual?"},
        {"NPC1Dial", "respuesta3x3", "Did you see anything unusual?"},
        {"NPC2Dial", "respuesta1", "You're a little tipsy"},
        {"NPC2Dial", "respuesta2", "You're right, you look fantastic"},
        {"NPC2Dial", "respuesta1x1", "You'll have to sleep outside"},
        {"NPC2Dial", "respuesta1x2", "Try talking to her"},
        {"NPC2Dial", "respuesta2x1", "Let her cool off"},
        {"NPC2Dial", "respuesta2x2", "Go chat with her now"},
        {"NPC3Dial", "respuesta1", "We'll defeat them."},
        {"NPC3Dial", "respuesta2", "I'm not up to date with the news."},
        {"NPC3Dial", "respuesta1x1", "Don't worry, we'll win quickly."},
        {"NPC3Dial", "respuesta1x2", "Tell him to prepare for the worst."},
        {"NPC3Dial", "respuesta2x1", "Don't worry, we'll defeat them."},
        {"NPC3Dial", "respuesta2x2", "That's concerning."},
    };
    for (const Label& l : labels) {
        const TextData& data = Datos(l.clase);
        // An absent text compares unequal to the label, so a missing field fails here without a
        // check of its own.
        EXPECT_EQ(data.text(l.campo, textos::Ingles), l.ingles) << l.clase << " " << l.campo;
    }
}

TEST(ConversationTexts, SharedTextsAgreeWhereTheyAreSharedAndOnlyThere) {
    // Two fields that are one text in the languages listed (all when none are) and different
    // texts in every other language.
    struct Grupo {
        std::string clase, campo, igualA;
        std::vector<int> idiomas;
    };
    const std::vector<int> todos = {};
    // In the second row final1x2 equals final2x1 at indices 8 and 9 and must differ from it at
    // every other index. The respuesta2x3 row leaves out index 1, so there it must differ from
    // respuesta1x3, as the two English labels in the test above do.
    std::vector<Grupo> grupos = {
        {"FernandoDial", "final2x2", "final2x1", todos},
        {"FernandoDial", "final1x2", "final2x1", {8, 9}},
        {"NPC1Dial", "dialogo3", "dialogo2", todos},
        {"NPC1Dial", "respuesta2x3", "respuesta1x3", {0, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"NPC1Dial", "respuesta3x3", "respuesta2x3", todos},
        {"NPC2Dial", "dialogo2x1", "dialogo1x1", {0, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"NPC2Dial", "dialogo2x2", "dialogo1x2", todos},
        {"NPC2Dial", "final2x1", "final1x1", todos},
        {"NPC2Dial", "final2x2", "final1x2", todos},
        {"NPC3Dial", "dialogo2x1", "dialogo1x1", todos},
        {"NPC3Dial", "final2x1", "final1x1", todos},
        {"NPC3Dial", "final2x2", "final1x2", todos},
    };
    for (std::string k : {"2", "3"})
        for (std::string m : {"1", "2", "3"}) {
            grupos.push_back({"NPC1Dial", "dialogo" + k + "x" + m, "dialogo1x" + m, todos});
            // For m = 3 the rows above already state the rule, with an exception at index 1 for
            // respuesta2x3, so a row for all languages would contradict them. This leaves four
            // rows: 2x1, 2x2, 3x1 and 3x2, each against its 1x field.
            if (m != "3")
                grupos.push_back({"NPC1Dial", "respuesta" + k + "x" + m, "respuesta1x" + m, todos});
        }
    // Each of the eight is compared with final1x1 alone; equality carries over, so all nine
    // endings are one text.
    for (const char* fin : {"final1x2", "final1x3", "final2x1", "final2x2", "final2x3", "final3x1",
                            "final3x2", "final3x3"})
        grupos.push_back({"NPC1Dial", fin, "final1x1", todos});

    for (const Grupo& g : grupos) {
        const TextData& data = Datos(g.clase);
        for (int lang = 0; lang < textos::NumIdiomas; ++lang) {
            bool compartido =
                g.idiomas.empty() || std::count(g.idiomas.begin(), g.idiomas.end(), lang);
            std::optional<std::string_view> a = data.text(g.campo, lang),
                                            b = data.text(g.igualA, lang);
            // Both must be present before they are dereferenced below.
            ASSERT_TRUE(a && b) << g.clase << " " << g.campo;
            // The equality itself is compared with the expectation, so a row fails both when a
            // shared text drifts apart and when two texts that should differ become the same.
            EXPECT_EQ(*a == *b, compartido) << g.clase << " " << g.campo << " and " << g.igualA
                                            << " in " << textos::Codigos[size_t(lang)];
        }
    }
}
