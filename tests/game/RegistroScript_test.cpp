/*
 * Covers the log page: notices are added newest first, announced by a toast, shown on a scrolling
 * paper and kept in a save. Most tests add notices through NuevoRegistro(), then open the page as
 * the game does, with time stopped, and step frames until text, paper and scroll handle have
 * settled. The delays count from each opening, so a test that repeats one closes the screen in
 * between.
 */
#include "fixtures/game/player_scene.hpp"

#include "UI/InventoryCanvasScript.hpp"
#include "UI/RegistroScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/persist/save_file.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scrollbar.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class LogTest : public ::testing::Test {
protected:
    // Declared ahead of the pointers below, which are looked up in it during construction.
    test::PlayerScene rig{"screen"};
    RegistroScript* log = &rig.get<RegistroScript>("logPage");
    eng::Animator* toastAnim = &rig.get<eng::Animator>("registroToast");
    eng::AudioSource* toastSound = &rig.get<eng::AudioSource>("registroToast");

    void SetUp() override { rig.start(); }
    // openLog() stops time for the whole process, so it is restored even if a test never closes
    // the screen.
    void TearDown() override { eng::Time::setTimeScale(1); }

    /// The screen opens inside a frame (the hub's routine, a tab's click), so the layout pass
    /// of that frame follows the opening.
    void openLog() {
        eng::Time::setTimeScale(0);
        // The page is chosen while the screen is still inactive, so the log is what appears when
        // it opens.
        rig.get<InventoryCanvasScript>("inventoryCanvas").PonerRegistro();
        rig.screen->SetActive(true);
        rig.engine.system<eng::ui::UiSystem>()->layoutNow();
    }
    void closeScreen() {
        rig.screen->SetActive(false);
        eng::Time::setTimeScale(1);
    }
};

TEST_F(LogTest, NoticesStackNewestFirstAndEachPlaysTheToast) {
    // The stored text is the notice followed by three line breaks, and newer notices go in front
    // of it.
    log->NuevoRegistro("Go to the harbour.", true);
    EXPECT_EQ(log->RegistroContenido, "Go to the harbour.<br><br><br>");
    EXPECT_TRUE(toastAnim->isInState("NuevoRegistro"));
    EXPECT_TRUE(toastSound->isPlaying());
    EXPECT_EQ(log->UITextos[0]->text, "New Objective in the log");
    EXPECT_EQ(log->UITextos[1]->text, "Go to the harbour.");

    // Lets the first toast finish; otherwise the state check after the second notice could pass on
    // the old one.
    rig.seconds(6);
    EXPECT_FALSE(toastAnim->isInState("NuevoRegistro")) << "the toast has run out";
    // The title follows the language set at the time of the notice, while the notice text is shown
    // as passed.
    rig.lang->LangIndex = 8;
    log->NuevoRegistro("Find the cemetery.", true);
    EXPECT_TRUE(toastAnim->isInState("NuevoRegistro"));
    EXPECT_EQ(log->UITextos[0]->text, "記録に新しい目的");
    EXPECT_EQ(log->RegistroContenido,
              "Find the cemetery.<br><br><br>Go to the harbour.<br><br><br>");

    openLog();
    rig.step(2);
    EXPECT_EQ(log->texto->text, log->RegistroContenido + " ") << "shown, then laid out afresh";
    // The page is open, so its text has to change at once, without a frame in between.
    log->NuevoRegistro("Cross the bridge.", false);
    // rfind with position 0 only tests the beginning, so this checks that the newest notice leads.
    EXPECT_EQ(log->texto->text.rfind("Cross the bridge.<br><br><br>Find", 0), 0u);
    EXPECT_EQ(log->UITextos[1]->text, "Find the cemetery.") << "no toast without animation";
    for (const char* tab : {"tabMapa", "tabInventario", "tabRegistro"})
        EXPECT_EQ(rig.get<eng::ui::Button>(tab).navigation().selectOnUp, log->scrollBar) << tab;
}

TEST_F(LogTest, ThePaperFitsTheTextTwoFramesAfterOpening) {
    // The fitter would resize the text itself, so it is off while the cases set their own heights.
    rig.get<eng::ui::ContentSizeFitter>("logTexto").setEnabled(false);
    const float width = log->rectPapel->size().x;
    // Up to a text height of 710 the paper stays at 820; above that it is the text plus 120. So
    // 710 gives 820, while 711 gives 831.
    const std::pair<float, float> cases[] = {{700, 820}, {710, 820}, {711, 831}, {800, 920}};
    for (auto [text, paper] : cases) {
        SCOPED_TRACE(text);
        // A height that no case expects, so the check after the first frame shows that the paper
        // hasn't been fitted yet.
        log->rectPapel->setSize({width, 100});
        log->rectText->setSize({log->rectText->size().x, text});
        openLog();
        rig.step();
        EXPECT_FLOAT_EQ(log->rectPapel->size().y, 100) << "not yet";
        rig.step();
        EXPECT_FLOAT_EQ(log->rectPapel->size().y, paper);
        EXPECT_FLOAT_EQ(log->rectPapel->size().x, width);
        // The two frames count from an opening, so the next case needs a new one.
        closeScreen();
    }

    // With the fitter, a long log's paper follows the text it holds.
    rig.get<eng::ui::ContentSizeFitter>("logTexto").setEnabled(true);
    for (int i = 0; i < 30; ++i)
        log->NuevoRegistro("A notice long enough to take a line or two of the paper each time.",
                           false);
    openLog();
    rig.step(3);
    // Makes sure the text is long enough for the rule of text plus 120 to apply.
    EXPECT_GT(log->rectText->size().y, 711);
    EXPECT_FLOAT_EQ(log->rectPapel->size().y, log->rectText->size().y + 120);
}

TEST_F(LogTest, ScrollingIsSilentForOneRealSecondAfterEachOpening) {
    openLog(); // time scale 0: the mute runs on real time
    rig.step();
    // Upsets the handle size to show that the next frame sets it back to TamañoManija.
    log->scrollBar->setSize(0.5f);
    rig.step();
    EXPECT_FLOAT_EQ(log->scrollBar->size, RegistroScript::TamañoManija) << "set late each frame";
    // Together with the frames already run this is still under one second, so scrolling stays
    // silent. The next 0.3 s take it past the second.
    rig.seconds(0.8f);
    log->Scrolleo();
    EXPECT_FALSE(log->scrollSound->isPlaying());
    rig.seconds(0.3f);
    log->Scrolleo();
    EXPECT_TRUE(log->scrollSound->isPlaying());
    // Stopped by hand, so that the last check can't pick up a sound left over from this opening.
    log->scrollSound->stop();
    closeScreen();
    openLog();
    rig.step();
    log->Scrolleo();
    EXPECT_FALSE(log->scrollSound->isPlaying()) << "muted again at the next opening";
}

// Needs two scenes one after the other, so it builds its own instead of using the fixture.
TEST(LogSave, TheSavedLogComesBackWithoutAToast) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("ulb_log_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    eng::SaveFiles files(dir);
    std::string saved;
    {
        // Lives only in this block, so the second scene starts without the notices and can only
        // get them from the save.
        test::PlayerScene rig{"screen"};
        rig.start();
        auto& log = rig.get<RegistroScript>("logPage");
        log.NuevoRegistro("One.", true);
        log.NuevoRegistro("Two.", true);
        saved = log.RegistroContenido;
        ASSERT_TRUE(files.saveMarked(*rig.engine.scene(), "partida").ok());
    }
    eng::SaveFiles::forgetFiles();
    test::PlayerScene rig{"screen"};
    rig.start();
    ASSERT_TRUE(files.loadMarked(*rig.engine.scene(), "partida").ok());
    rig.step();
    auto& log = rig.get<RegistroScript>("logPage");
    EXPECT_EQ(log.RegistroContenido, saved);
    // Loading restores the text without going through the announcement, so neither animation nor
    // sound may run.
    EXPECT_FALSE(rig.get<eng::Animator>("registroToast").isInState("NuevoRegistro"));
    EXPECT_FALSE(rig.get<eng::AudioSource>("registroToast").isPlaying());
    rig.get<InventoryCanvasScript>("inventoryCanvas").PonerRegistro();
    rig.screen->SetActive(true);
    rig.step();
    // The trailing space is the same one that the page adds when it lays its text out afresh after
    // opening.
    EXPECT_EQ(log.texto->text, saved + " ");
    std::filesystem::remove_all(dir);
}

} // namespace
