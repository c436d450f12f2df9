// A box's description gains the bullets-left line of the language asked for, rebuilt from the
// original text so repeated calls never stack lines.
#include "fixtures/game/armas_scene.hpp"

#include "Controllers/Textos.hpp"
#include "Objetos e Inventario/ObjInfoScript.hpp"

#include <gtest/gtest.h>

namespace {

// Sets the count to 7 and asks for languages 0, 1 and 7 by their full wording, then for every
// language by the digit alone.
TEST(Municion, TheDescriptionEndsWithTheBulletsLeftLineInEachLanguageAndStaysStable) {
    test::ArmasScene r;
    r.start();
    MunicionScript& box = r.caja("caja1");
    ObjInfoScript& info = r.get<ObjInfoScript>("caja1");
    // A copy taken before the first call, because ActualizarInfos rewrites Descripciones in place
    // and the expected strings need the text as it stood.
    const std::vector<std::string> original = info.Descripciones;
    box.CantidadMunicion = 7;
    struct Case {
        int lang;
        const char* line;
    } cases[] = {{0, "Esta caja tiene 7 balas restantes"},
                 {1, "This box has 7 bullets remaining"},
                 {7, "这盒子弹还剩 7 发"}};
    // The second call of each language would fail if the line were added to the current
    // description, which already ends with it.
    for (const Case& c : cases)
        for (int call = 0; call < 2; ++call) {
            box.ActualizarInfos(c.lang);
            EXPECT_EQ(info.Descripciones[size_t(c.lang)],
                      original[size_t(c.lang)] + "<br><br><color=yellow>" + c.line)
                << c.lang << " call " << call;
        }
    for (int lang = 0; lang < textos::NumIdiomas; ++lang) {
        box.ActualizarInfos(lang);
        EXPECT_NE(box.QuedanBalasTexto().find('7'), std::string::npos) << lang;
    }
    box.ActualizarInfos(1);
    box.ActualizarInfos(12); // no such language: the last line stays, no text changes
    EXPECT_EQ(box.QuedanBalasTexto(), "This box has 7 bullets remaining");
    // Language 1 already shows the line for 7, so this also proves that a changed count replaces
    // the old line and leaves no trace of it.
    box.CantidadMunicion = 3;
    box.ActualizarInfos(1);
    EXPECT_EQ(info.Descripciones[1],
              original[1] + "<br><br><color=yellow>" + "This box has 3 bullets remaining");
}

// With actualizarInfo off before the start, no backup of the texts is made either, hence the empty
// InfoOriginal at the end.
TEST(Municion, ABoxThatKeepsItsTextsBuildsTheLineButLeavesTheDescriptions) {
    test::ArmasScene r;
    r.caja("caja1").actualizarInfo = false;
    r.start();
    const std::vector<std::string> original = r.get<ObjInfoScript>("caja1").Descripciones;
    r.caja("caja1").ActualizarInfos(0);
    EXPECT_EQ(r.get<ObjInfoScript>("caja1").Descripciones, original);
    EXPECT_EQ(r.caja("caja1").QuedanBalasTexto(), "Esta caja tiene 6 balas restantes");
    EXPECT_TRUE(r.caja("caja1").InfoOriginal.empty());
}

} // namespace
