// The statistics screen built from the achievements file at each opening, and the information
// screen with its credits appended.
#include "menu_scene_fixture.hpp"

#include "Controllers/LangController.hpp"
#include "LogrosController.hpp"
#include "UI/Menus/EstadisticasScript.hpp"
#include "UI/Menus/InformacionScript.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

namespace {

// Works on the real "play" scene. The two component pointers are looked up after the base SetUp,
// because the scene has to be loaded before anything in it can be found.
class Estadisticas : public test::MenuSceneTest {
protected:
    Estadisticas() : MenuSceneTest("play") {}
    EstadisticasScript* est = nullptr;
    LogrosController* logros = nullptr;
    void SetUp() override {
        MenuSceneTest::SetUp();
        est = find<EstadisticasScript>("estadisticas");
        logros = find<LogrosController>("logroAviso");
    }
    /// The achievements file with these ids unlocked.
    void Guardar(const std::vector<int>& ids) {
        // Writes the flags through the controller and then blanks its memory again. A screen that
        // shows these ids as unlocked must therefore have read them back from the file, not from
        // flags left in TieneLogros.
        logros->TieneLogros.assign(LogrosController::NumLogros, false);
        for (int id : ids)
            logros->TieneLogros[size_t(id)] = true;
        logros->GuardarLogros();
        logros->TieneLogros.assign(LogrosController::NumLogros, false);
    }
    void Abrir() {
        // Activation is what builds the screen. The step lets a frame pass before a test counts
        // the boxes or reads their texts.
        est->gameObject().SetActive(true);
        step();
    }
    void Cerrar() {
        est->gameObject().SetActive(false);
        step();
    }
    size_t Cajas() const { return est->LogrosHolder->transform().childCount(); }
    // Expects caja to be below Cajas() and hijo to name a child of that box that carries a Text.
    // Neither is checked, so assert the box count before calling it.
    eng::ui::Text* Texto(size_t caja, const char* hijo) const {
        eng::Transform* t = est->LogrosHolder->transform().child(caja)->find(hijo);
        return t->gameObject().get<eng::ui::Text>();
    }
};

TEST_F(Estadisticas, FourteenFlagsGiveElevenBoxesTheCountAndTheEndingSlots) {
    // Ids 0 to 2 are the endings and 3 to 13 the boxes, and only the boxes enter the count. In the
    // second case 0 and 2 are ignored while 3, 7 and 13 count, so 11 - 3 = 8 are missing. The last
    // case gets the congratulation with no ending unlocked.
    struct Case {
        const char* name;
        std::vector<int> desbloqueados;
        std::string resumen;
    } cases[] = {
        {"nothing yet", {}, "<color=red>You are missing: 11 achievements to finish the game"},
        {"two endings and three others",
         {0, 2, 3, 7, 13},
         "<color=red>You are missing: 8 achievements to finish the game"},
        {"every one but the endings",
         {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
         "<color=green>Congratulations! You've unlocked all the achievements in this game!"},
    };
    for (const Case& c : cases) {
        Guardar(c.desbloqueados);
        Abrir();
        // The holder grows with its content: 2200 over eleven boxes is 200 for each.
        EXPECT_FLOAT_EQ(est->LogrosHolder->size().y, 2200) << c.name;
        ASSERT_EQ(Cajas(), 11u) << c.name;
        EXPECT_EQ(est->Txts[2]->text, c.resumen) << c.name;
        EXPECT_EQ(est->Txts[0]->text, "Your Statistics");
        auto tiene = [&](int id) {
            return std::find(c.desbloqueados.begin(), c.desbloqueados.end(), id) !=
                   c.desbloqueados.end();
        };
        // Boxes skip the three endings, so id 3 is box 0 and id 13 is box 10. The title shows even
        // when locked, and only the description is masked.
        for (int id = 3; id < 14; ++id) {
            EXPECT_EQ(Texto(size_t(id - 3), "Titulo")->text, logros->LogsTit[size_t(id)]);
            EXPECT_EQ(Texto(size_t(id - 3), "Descripcion")->text,
                      tiene(id) ? logros->LogsDesc[size_t(id)] : "?????")
                << c.name << " id " << id;
        }
        // The endings have fixed slots instead of created boxes. Their mask has six question marks
        // where the boxes use five, and a locked one shows FinalBloqueado as its picture.
        for (int id = 0; id < 3; ++id) {
            EXPECT_EQ(est->TitulosFinales[size_t(id)]->text, logros->LogsTit[size_t(id)])
                << "a locked ending keeps its title";
            EXPECT_EQ(est->DescripcionesFinales[size_t(id)]->text,
                      tiene(id) ? logros->LogsDesc[size_t(id)] : "??????");
            EXPECT_EQ(est->ImagenesFinales[size_t(id)]->sprite,
                      tiene(id) ? logros->LogrosImagenes[size_t(id)] : est->FinalBloqueado);
        }
        // Closing here also resets the screen for the next case, which needs a new opening to read
        // its own file.
        Cerrar();
        EXPECT_EQ(Cajas(), 0u) << "destroyed when the screen closes";
        EXPECT_TRUE(est->CajasLogros.empty());
    }
}

TEST_F(Estadisticas, OpeningAgainShowsTheBoxesOnceInTheCurrentLanguage) {
    Guardar({5});
    // The language is set before the first opening, since the texts are written as the screen
    // opens. With boxes left over from that opening the count would be 22, and with id 5 unlocked
    // the summary says 11 - 1 = 10.
    find<LangController>("gameServices")->LangIndex = 0;
    Abrir();
    Cerrar();
    Abrir();
    EXPECT_EQ(Cajas(), 11u);
    EXPECT_EQ(est->Txts[2]->text, "<color=red>Te faltan: 10 logros para poder terminar el juego");
    EXPECT_EQ(est->Txts[1]->text, "Volver");
}

TEST_F(Estadisticas, TheInformationScreenAppendsTheCreditsAtEachOpening) {
    InformacionScript& info = *find<InformacionScript>("informacion");
    LangController& lang = *find<LangController>("gameServices");
    // The expected text repeats the joining rule: each credit line is preceded by a "<br>", the
    // first included.
    std::string creditos;
    for (const std::string& l : info.Creditos)
        creditos += "<br>" + l;
    info.gameObject().SetActive(true);
    step();
    EXPECT_EQ(info.Textos[0]->text, "Credits and Special Thanks <size=50%><br>" + creditos);
    EXPECT_EQ(info.Textos[3]->text, "Back");
    info.gameObject().SetActive(false);
    // An index outside 0-9 leaves the texts but still appends the credits.
    lang.LangIndex = 12;
    info.gameObject().SetActive(true);
    // The heading is not rewritten for index 12, so the text of the first opening is still there
    // and gets a second copy of the credits behind it.
    EXPECT_EQ(info.Textos[0]->text,
              "Credits and Special Thanks <size=50%><br>" + creditos + creditos);
    EXPECT_EQ(info.Textos[3]->text, "Back");
}

} // namespace
