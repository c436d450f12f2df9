/*
 * Plays the cemetery gate's padlock puzzle through from the first use of the gate to its opening.
 * With a stone in the inventory the gate brings up an overlay that takes control from the player;
 * moving the stone into the padlock starts a test of the strike, which lowers CandadoSalud if it
 * was strong enough. At zero the chains fall, the gate opens, and the overlay resets and hands
 * control back. Strikes need a pause between them, so tests call open(), then swing() and settle()
 * in turn.
 */
#include "fixtures/game/puzzles_scene.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Player/FPSMouse.hpp"
#include "Player/PlayerMovement.hpp"
#include "Puzzles/PiedraArrastreScript.hpp"
#include "Puzzles/PortonCementerioScript.hpp"
#include "UI/DialogScript.hpp"

#include "engine/anim/animator.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/ui/event_system.hpp"

#include <gtest/gtest.h>

namespace {

class QuiebraCadenasTest : public ::testing::Test {
protected:
    test::PuzzlesScene rig;
    PortonCementerioScript* gate = nullptr;

    // The language is chosen before the scene starts, because the tests compare against English
    // texts such as "Break the padlock".
    void SetUp() override {
        gate = &rig.get<PortonCementerioScript>("cm.porton");
        rig.lang->LangIndex = 1;
        rig.start();
        rig.useKeyboard();
    }

    // Raises the click flag and calls the gate directly, so neither the view ray nor a frame comes
    // between press and use.
    void useGate() {
        rig.input->clickOnce = true;
        gate->Interaction();
    }
    void open() {
        // The stone has to be in the inventory first; without it the gate only makes a remark and
        // no overlay opens.
        rig.pick("piedra1");
        useGate();
        rig.step();
    }
    /// Swings the stone into the padlock and, in the frame after contact, by (dx, dy).
    void swing(float dx, float dy) {
        // First parks the stone 400 to the left for three frames, so that the next move counts as
        // a fresh contact.
        eng::Vec2 lock = rig.at("candado");
        rig.put("piedraCursor", lock + eng::Vec2(-400, 0));
        rig.step(3);
        rig.put("piedraCursor", lock);
        // Contact may take some frames to register, so it waits for golpearOnce, but for six
        // frames at most.
        for (int i = 0; i < 6 && !rig.cadenas->golpearOnce; ++i)
            rig.step();
        ASSERT_TRUE(rig.cadenas->golpearOnce) << "the stone never reached the padlock";
        // The strike is measured from this one-frame move away from the contact point. The offset
        // is subtracted, which doesn't change the outcome because strength ignores the sign.
        rig.put("piedraCursor", lock - eng::Vec2(dx, dy));
        rig.step();
    }
    // Outlasts the 0.5 s during which a new contact is ignored, so the next swing counts.
    void settle() { rig.seconds(0.6f); }
    // Tells the strikes apart by animation: "Anim" for a strong one, "Anim2" for a weak one.
    std::string shake() { return rig.get<eng::Animator>("candadoHolder").currentStateName(); }
};

TEST_F(QuiebraCadenasTest, WithoutAStoneTheGateOnlyRemarks) {
    useGate();
    EXPECT_NE(rig.dialog->sentencia.find("a rock would be perfect"), std::string::npos);
    EXPECT_FALSE(rig.obj("candadoOverlay").activeSelf());
    EXPECT_EQ(rig.crosshair->sprite.name, "crosshair/1") << "the red crosshair";
}

TEST_F(QuiebraCadenasTest, WithAStoneTheOverlayTakesControl) {
    open();
    EXPECT_TRUE(rig.obj("candadoOverlay").activeSelf());
    EXPECT_TRUE(rig.master->usandoCursor);
    EXPECT_FALSE(rig.master->puedeVerInventario);
    EXPECT_FALSE(rig.move->canMove);
    EXPECT_FALSE(Cursor::Bloqueado());
    EXPECT_EQ(rig.get<eng::ui::Text>("candadoTitulo").text, "Break the padlock");
    EXPECT_EQ(rig.get<eng::ui::Text>("candadoVolverTexto").text, "Back");
    EXPECT_EQ(eng::ui::EventSystem::current()->currentSelectedGameObject(),
              &rig.obj("piedraCursor"))
        << "the overlay keeps its cursor selected";
}

TEST_F(QuiebraCadenasTest, StrikesAreStrongAboveTheThresholdAlongEitherAxis) {
    // The limit is strict and taken per axis. 18 is weak and 18.5 strong; (-10, 10) is weak
    // although the two add up to 20. With the pad the limit is 18 / 3 = 6, so 6 is weak and 7
    // strong.
    struct Row {
        bool pad;
        float dx, dy;
        bool strong;
    };
    // diferenciaFuerza is 18 in the scene; a third of it with the pad.
    const Row rows[] = {{false, 18, 0, false},   {false, 18.5f, 0, true}, {false, 0, -19, true},
                        {false, -10, 10, false}, {true, 6, 0, false},     {true, 0, 7, true},
                        {true, -7, 0, true}};
    open();
    // Four of the rows are strong, which takes the count from 5 to 1. One more strong row would
    // break the padlock in the middle of the loop.
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "pad " << r.pad << " dx " << r.dx << " dy " << r.dy);
        int before = rig.cadenas->CandadoSalud;
        // Set on both input references, so that the scene and the puzzle agree on the device.
        rig.input->usandoMando = r.pad;
        rig.cadenas->input->usandoMando = r.pad;
        swing(r.dx, r.dy);
        EXPECT_EQ(rig.cadenas->CandadoSalud, before - (r.strong ? 1 : 0));
        EXPECT_EQ(shake(), r.strong ? "Anim" : "Anim2");
        settle();
    }
}

TEST_F(QuiebraCadenasTest, ASecondContactDuringATestStartsNoNewOne) {
    open();
    swing(30, 0);
    EXPECT_EQ(rig.cadenas->CandadoSalud, 4);
    // Still within the 0.5 s after the test frame: another contact is ignored.
    eng::Vec2 lock = rig.at("candado");
    rig.put("piedraCursor", lock + eng::Vec2(-400, 0));
    rig.step(3);
    rig.put("piedraCursor", lock);
    rig.step(3);
    // A move of 60 is far above the limit of 18, so a new test would have lowered the count to 3.
    rig.put("piedraCursor", lock + eng::Vec2(-60, 0));
    rig.step(2);
    EXPECT_EQ(rig.cadenas->CandadoSalud, 4);
}

TEST_F(QuiebraCadenasTest, TheLastStrongStrikeBreaksThePadlockAndOpensTheGateForGood) {
    open();
    // Four strong strikes bring the count from 5 to 1, one short of breaking.
    for (int i = 0; i < 4; ++i) {
        swing(40, 0);
        settle();
    }
    swing(0, 3); // a weak strike never breaks it
    settle();
    EXPECT_EQ(rig.cadenas->CandadoSalud, 1);
    swing(40, 0);
    EXPECT_EQ(rig.cadenas->CandadoSalud, 0);
    EXPECT_EQ(rig.get<eng::Rigidbody2D>("cadena0").bodyType, eng::BodyType2D::Dynamic);
    EXPECT_EQ(rig.get<eng::Rigidbody2D>("candado").bodyType, eng::BodyType2D::Dynamic);
    EXPECT_FALSE(rig.cadenas->puedeRegresar);
    // Taken before the pieces have had time to fall, as the reference for the drop checked below.
    float chainY = rig.at("cadena0").y;
    rig.cadenas->Regresar(); // ignored while the pieces fall
    // One second in, the chains are falling while the overlay is still up and the story flag still
    // off: the gate opens only after the fall.
    rig.seconds(1);
    EXPECT_TRUE(rig.obj("candadoOverlay").activeSelf());
    EXPECT_LT(rig.at("cadena0").y, chainY - 50) << "the chains fall";
    EXPECT_FALSE(rig.story->abrioPortonCementerio);

    // 3.1 s after the break in total, by which time the opening and the return of control have to
    // be complete.
    rig.seconds(2.1f);
    EXPECT_TRUE(rig.story->abrioPortonCementerio);
    EXPECT_FALSE(rig.obj("cm.porton").activeSelf());
    EXPECT_EQ(rig.get<eng::Animator>("cm.gate_leaf0").currentStateName(), "Abrir");
    EXPECT_EQ(rig.get<eng::Animator>("cm.gate_leaf1").currentStateName(), "Abrir");
    EXPECT_FALSE(rig.obj("candadoOverlay").activeSelf());
    EXPECT_TRUE(rig.move->canMove);
    EXPECT_FALSE(rig.master->usandoCursor);
    EXPECT_TRUE(Cursor::Bloqueado());
    EXPECT_NE(rig.inv->ObjetoTag("Piedra"), nullptr) << "the stone is kept";
    // Reset for a next opening: full count, pieces back and kinematic.
    EXPECT_EQ(rig.cadenas->CandadoSalud, 5);
    EXPECT_EQ(rig.get<eng::Rigidbody2D>("cadena0").bodyType, eng::BodyType2D::Kinematic);
    // The chain has to be back at its recorded start position, since it has just fallen away from
    // it.
    EXPECT_FLOAT_EQ(rig.obj("cadena0").transform().localPosition().y,
                    rig.cadenas->CadenasStartPos[0].y);
}

TEST_F(QuiebraCadenasTest, LeavingEarlyResetsTheCountAndGivesControlBack) {
    open();
    swing(40, 0);
    settle();
    rig.cadenas->Regresar();
    EXPECT_FALSE(rig.obj("candadoOverlay").activeSelf());
    // The strike had lowered the count to 4; leaving discards that progress.
    EXPECT_EQ(rig.cadenas->CandadoSalud, 5);
    EXPECT_TRUE(rig.move->canMove);
    EXPECT_TRUE(rig.master->puedeVerInventario);
    EXPECT_TRUE(rig.cadenas->MetodoRompio.empty());
}

TEST_F(QuiebraCadenasTest, ADeadPlayerGetsNoControlBack) {
    open();
    // Death while the overlay is open: Regresar() still closes it but leaves movement off and the
    // cursor in use.
    rig.master->Muerto = true;
    rig.cadenas->Regresar();
    EXPECT_FALSE(rig.obj("candadoOverlay").activeSelf());
    EXPECT_FALSE(rig.move->canMove);
    EXPECT_TRUE(rig.master->usandoCursor);
}

TEST_F(QuiebraCadenasTest, ALoadedOpenGateOpensAtOnce) {
    // The story flag decides. While it is false the call leaves the gate standing; once it is
    // true, gate and chains vanish without the puzzle.
    gate->CargarPuertasCementerio();
    EXPECT_TRUE(rig.obj("cm.porton").activeSelf()) << "a closed gate stays closed";
    rig.story->abrioPortonCementerio = true;
    gate->CargarPuertasCementerio();
    EXPECT_FALSE(rig.obj("cm.porton").activeSelf());
    EXPECT_FALSE(rig.obj("cm.porton.chain0").activeSelf());
    EXPECT_FALSE(rig.obj("candadoOverlay").activeSelf());
}

TEST_F(QuiebraCadenasTest, TheStoneFollowsThePointerOnlyInsideThePlayBoxWhileSelected) {
    open();
    eng::Vec2 start = rig.at("piedraCursor");
    rig.device.setMousePosition({5, 5}); // outside the box (viewport x < 0.13)
    rig.device.press(eng::MouseButton::Left);
    rig.step();
    EXPECT_EQ(rig.at("piedraCursor"), start);
    eng::Vec2 inside = rig.at("candado") + eng::Vec2(-100, 0);
    // The button is still held from before, so only the pointer's position has changed between the
    // two checks.
    rig.device.setMousePosition(inside);
    rig.step();
    EXPECT_LT(glm::distance(rig.at("piedraCursor"), inside), 0.01f);
    rig.device.release(eng::MouseButton::Left);
    rig.step();
    eng::ui::EventSystem::current()->setSelectedGameObject(&rig.obj("candadoVolver"));
    rig.device.press(eng::MouseButton::Left);
    rig.device.setMousePosition(inside + eng::Vec2(50, 0));
    // Updates the stone alone. A whole frame would let the overlay select its cursor again and
    // undo the selection made above.
    rig.get<PiedraArrastreScript>("piedraCursor").Update();
    EXPECT_LT(glm::distance(rig.at("piedraCursor"), inside), 0.01f) << "not selected: it stays";
}

TEST_F(QuiebraCadenasTest, ThePadMovesTheStoneWithinItsBounds) {
    open();
    auto& stone = rig.obj("piedraCursor").transform();
    // One unit short of the bound at 680, so the first step is still allowed and carries the stone
    // past it.
    stone.setLocalPosition({679, 0, 0});
    rig.input->usandoMando = true;
    rig.input->click = true;
    rig.input->right = true;
    rig.get<PiedraArrastreScript>("piedraCursor").Update();
    float x = stone.localPosition().x;
    EXPECT_GT(x, 679) << "the bound is tested before the step";
    // Now beyond 680, so the same input no longer moves it.
    rig.get<PiedraArrastreScript>("piedraCursor").Update();
    EXPECT_EQ(stone.localPosition().x, x) << "past 680 it moves no further";
}

TEST_F(QuiebraCadenasTest, SceneValuesThatCannotWorkAreNamed) {
    // Has to exist before Start() runs again below, so that it catches the errors logged there.
    test::LoggedErrors errors;
    rig.cadenas->CandadoSalud = 0;
    rig.cadenas->diferenciaFuerza = 0;
    rig.cadenas->Start();
    EXPECT_TRUE(errors.any("QuiebraCadenasScript on 'QuiebraCadenas': field 'CandadoSalud'"));
    EXPECT_TRUE(errors.any("field 'diferenciaFuerza'"));
}

} // namespace
