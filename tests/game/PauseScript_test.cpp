// The pause menu on the main scene in play: opening and closing on real time while time stands
// still, what blocks it, the options under it, the cursor, the reloads, and the in-game screen's
// flag that the pause holds.
#include "menu_scene_fixture.hpp"

#include "Controllers/Cursor.hpp"
#include "Player/MasterPlayer.hpp"
#include "UI/Menus/PauseScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/render/filters.hpp"
#include "engine/ui/button.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace {

class Pausa : public test::MenuSceneTest {
protected:
    Pausa() : MenuSceneTest("play") {}
    PauseScript* pausa = nullptr;
    MasterPlayer* master = nullptr;

    void SetUp() override {
        MenuSceneTest::SetUp();
        pausa = find<PauseScript>("pauseMenu");
        master = find<MasterPlayer>("player");
        step();
    }
    // The step after the tap lets the game read the key. It also counts as a frame, which matters
    // for the step counts in the tests below.
    void Escape() {
        device->tap(eng::Key::Escape);
        step();
    }
    // True only when every button is enabled, so a false result means at least one is locked. An
    // empty list would give true, which is why the first test asserts the five buttons before
    // relying on it.
    bool Interactuables() const {
        for (eng::ui::Button* b : pausa->Botones)
            if (!b->interactable) return false;
        return true;
    }
    bool Gris() const { return pausa->BlackWhites[0]->enabled(); }
};

TEST_F(Pausa, OpensAndClosesOnRealTimeWhileTimeStandsStill) {
    ASSERT_EQ(pausa->Botones.size(), 5u);
    Escape();
    EXPECT_TRUE(pausa->estaPausado);
    // With the scale at 0, a wait counted in game time would never end, so the unlocking and
    // closing below have to run on real time.
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
    EXPECT_TRUE(eng::AudioListener::pause);
    EXPECT_TRUE(pausa->PausaParent->activeInHierarchy());
    EXPECT_EQ(pausa->papelAnim->currentStateName(), "PapelPausa");
    EXPECT_TRUE(Gris());
    EXPECT_FALSE(Interactuables());
    EXPECT_FALSE(master->puedePausar);
    EXPECT_FALSE(master->puedeVerInventario);
    EXPECT_FALSE(Cursor::Bloqueado());
    EXPECT_EQ(pausa->Textos[2]->text, "Exit to Menu");

    // A second press within 0.5 s is ignored.
    step(14);
    Escape();
    EXPECT_TRUE(pausa->estaPausado);
    EXPECT_FALSE(Interactuables());
    // The ignored press must not restart the lock. The 14 steps, the press's own step and these 16
    // make 31 since the opening, just past the 0.5 s, while 16 alone would fall short.
    step(16);
    EXPECT_TRUE(Interactuables());
    EXPECT_TRUE(master->puedePausar);

    Escape();
    EXPECT_EQ(pausa->papelAnim->currentStateName(), "PapelVolver");
    EXPECT_FALSE(Interactuables());
    EXPECT_FALSE(master->puedePausar);
    EXPECT_TRUE(pausa->estaPausado);
    // Closing takes as long as opening: 28 steps after the press everything is still paused, and
    // at 31 time, sound, cursor and flags come back together.
    step(28);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0) << "still closing";
    step(3);
    EXPECT_FALSE(pausa->estaPausado);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(eng::AudioListener::pause);
    EXPECT_FALSE(pausa->PausaParent->activeSelf());
    EXPECT_FALSE(Gris());
    EXPECT_TRUE(master->puedePausar);
    EXPECT_TRUE(master->puedeVerInventario);
    EXPECT_TRUE(Cursor::Bloqueado());
}

TEST_F(Pausa, TheInventoryScreenOrAHeldSwitchBlocksThePause) {
    // Each row blocks the pause through one condition only: the first has puedePausar true, the
    // second has usandoInventario false. Both fields are written on each pass, so nothing carries
    // over from the row before.
    struct Case {
        const char* name;
        bool usandoInventario, puedePausar;
    } cases[] = {{"in-game screen open", true, true}, {"a cutscene holds it", false, false}};
    for (const Case& c : cases) {
        master->usandoInventario = c.usandoInventario;
        master->puedePausar = c.puedePausar;
        Escape();
        EXPECT_FALSE(pausa->estaPausado) << c.name;
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1) << c.name;
    }
}

TEST_F(Pausa, ResumingFromTheOptionsClosesThemAndAnimatesTheSheetOut) {
    Escape();
    // Waits out the opening lock; an Escape sent earlier would be ignored.
    step(31);
    pausa->IrOpciones();
    EXPECT_TRUE(pausa->OpcionesCanvas->activeSelf());
    EXPECT_FALSE(pausa->PausaParent->activeSelf());
    EXPECT_EQ(pausa->BotonRegresarOpciones->onClick.listenerCount(), 1u);
    Escape();
    EXPECT_FALSE(pausa->OpcionesCanvas->activeSelf());
    // The options had hidden the sheet, and it has to be active again to play its way out.
    EXPECT_TRUE(pausa->PausaParent->activeSelf());
    EXPECT_EQ(pausa->papelAnim->currentStateName(), "PapelVolver");
    step(31);
    EXPECT_FALSE(pausa->estaPausado);
    EXPECT_FALSE(pausa->PausaParent->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(Pausa, ACursorScreenUnderThePauseKeepsItsCursor) {
    for (bool cursor : {true, false}) {
        // Set before pausing, as an in-game screen would have it. The full 31 steps after each
        // press let the opening and then the closing finish before the cursor is checked.
        master->usandoCursor = cursor;
        Escape();
        step(31);
        Escape();
        step(31);
        EXPECT_EQ(Cursor::Bloqueado(), !cursor) << "usandoCursor " << cursor;
    }
}

TEST_F(Pausa, ThePauseHoldsTheInGameScreensFlagAndGivesItBack) {
    struct Case {
        const char* name;
        bool alPausar;  // the flag as play had it
        bool pendiente; // the screen's closing step sets it during the pause
        bool alFinal;
    } cases[] = {
        {"open to the screen", true, false, true},
        {"closed by a scripted walk", false, false, false},
        {"closed, then set by the screen's pending step", false, true, true},
    };
    // In the third row the flag is false when the pause begins and is set to true after 10 steps.
    // By step 31 the pause has shut it again, yet resuming gives back true, so a value written
    // during the pause must be remembered and not lost.
    for (const Case& c : cases) {
        master->puedeVerInventario = c.alPausar;
        Escape();
        step(10);
        if (c.pendiente) master->puedeVerInventario = true;
        step(21);
        EXPECT_FALSE(master->puedeVerInventario) << c.name << ": shut while paused";
        Escape();
        // 20 steps into the closing the flag must still be shut; the 11 after it make 31, when the
        // pause has ended and the flag is returned.
        step(20);
        EXPECT_FALSE(master->puedeVerInventario) << c.name << ": shut while closing";
        step(11);
        EXPECT_EQ(master->puedeVerInventario, c.alFinal) << c.name;
    }
}

TEST_F(Pausa, LoadFromTheLastSaveNeedsTheFileAndAnyReloadIsAskedOnce) {
    Escape();
    step(31);
    // The refused request must leave doOnce false, or the valid one further down would be ignored
    // too.
    pausa->RecargarJuego();
    EXPECT_FALSE(pausa->doOnce) << "no save file: nothing";
    EXPECT_FALSE(prefs().has("Reint"));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);

    std::ofstream(dir / PauseScript::ArchivoGuardado) << "{}";
    // The file was written directly to disk, so what the engine remembers about save files is
    // dropped before asking again.
    eng::SaveFiles::forgetFiles();
    pausa->RecargarJuego();
    EXPECT_TRUE(pausa->doOnce);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(eng::AudioListener::pause);
    eng::Preferences disco;
    ASSERT_TRUE(disco.open(dir / "preferences.json").ok());
    EXPECT_EQ(disco.getInt("Reint", 0), 1) << "on disk before the reload";

    // Put back to 0 so that a repeated request would show: a second RecargarJuego() that got
    // through would write 1 again.
    prefs().setInt("Reint", 0);
    pausa->RecargarJuego();
    pausa->SalirAlMenu();
    EXPECT_EQ(prefs().getInt("Reint", -1), 0) << "later requests are ignored";
}

} // namespace
