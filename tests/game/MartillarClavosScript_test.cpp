/*
 * Plays the boat repair from the first request for tools to the moment the player may move again.
 * Interacting with the boat opens a board once the repair is allowed and both items are held. A
 * loose nail dropped on a slot switches the slot's image on, and hammer strikes then shrink the
 * slot and raise its progress. When the last nail is in, the board closes after a delay and its
 * callback carries out the repair behind a black screen. Most cases move boxes directly and step
 * frames; the last input cases go through the mouse, touch flags and pad.
 */
#include "fixtures/game/puzzles_scene.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/PlayerMovement.hpp"
#include "Puzzles/ClavoCommunicator.hpp"
#include "Puzzles/MartilloUIScript.hpp"
#include "Puzzles/RepararBarcoScript.hpp"
#include "UI/BlackscreenScript.hpp"
#include "UI/DialogScript.hpp"

#include "engine/physics/physics2d.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

namespace {

class MartillarClavosTest : public ::testing::Test {
protected:
    test::PuzzlesScene rig;
    RepararBarcoScript* boat = nullptr;
    MartilloUIScript* hammer = nullptr;

    // The language is chosen before the scene starts because the cases compare English texts.
    void SetUp() override {
        boat = &rig.get<RepararBarcoScript>("repararBarco");
        hammer = &rig.get<MartilloUIScript>("martilloCursor");
        rig.lang->LangIndex = 1;
        rig.start();
        rig.useKeyboard();
    }

    // Calls the interaction directly with the click already raised, so the player doesn't have to
    // stand at the boat or look at it. Without the click the boat shows its prompt and does not
    // open.
    void useBoat() {
        rig.input->clickOnce = true;
        boat->Interaction();
    }
    // Meets the conditions for the board together: the repair is allowed, hammer and nails are
    // held, and the click is raised.
    void open() {
        boat->puedeReparar = true;
        rig.pick("martillo");
        rig.pick("clavos");
        useBoat();
        rig.step();
    }
    // The image's enabled state is how the tests tell a filled slot from an empty one.
    eng::ui::Image& slot(int i) { return rig.get<eng::ui::Image>("ranura" + std::to_string(i)); }
    /// Drops loose nail n on slot i and lets the placement land.
    void place(int n, int i) {
        rig.put("clavo" + std::to_string(n), rig.at("ranura" + std::to_string(i)));
        rig.step(4);
    }
    /// One strike of the hammer's box on slot i.
    void strike(int i) {
        // A strike uses the box up by deactivating it, so it has to be switched on again each
        // time.
        rig.obj("martilladoBox").SetActive(true);
        rig.put("martilladoBox", rig.at("ranura" + std::to_string(i)));
        rig.step(3);
        // Parked away from the slots, so that the next strike meets its slot anew.
        rig.put("martilladoBox", {5, 5});
        rig.step();
    }
    // Each strike is worth a quarter, so four finish a nail. The sixteenth strike completes the
    // last nail and starts the ending.
    void driveAll() {
        for (int i = 0; i < 4; ++i) {
            place(i, i);
            for (int k = 0; k < 4; ++k)
                strike(i);
        }
    }
};

TEST_F(MartillarClavosTest, TheBoatAsksForWhatIsMissing) {
    useBoat();
    EXPECT_FALSE(rig.obj("clavosOverlay").activeSelf()) << "not repairable yet";
    boat->puedeReparar = true;
    rig.pick("martillo");
    useBoat();
    EXPECT_EQ(rig.info->text, "");
    EXPECT_NE(rig.dialog->sentencia.find("nails and a hammer"), std::string::npos);
    EXPECT_FALSE(rig.obj("clavosOverlay").activeSelf());
    rig.pick("clavos");
    // The same interaction without a click, now that nothing is missing, shows the prompt instead
    // of opening the board.
    rig.input->clickOnce = false;
    boat->Interaction();
    EXPECT_EQ(rig.info->text, rig.input->InteractGeneric + "to repair this boat");
}

TEST_F(MartillarClavosTest, OpeningSetsTheBoardUp) {
    open();
    EXPECT_TRUE(rig.obj("clavosOverlay").activeSelf());
    EXPECT_TRUE(rig.master->usandoCursor);
    EXPECT_FALSE(rig.move->canMove);
    EXPECT_EQ(rig.get<eng::ui::Text>("clavosTitulo").text, "Place the nails and hammer them");
    EXPECT_EQ(rig.clavos->progresoMartillado, std::vector<float>(4, 0.f));
    EXPECT_FALSE(slot(0).enabled());
    EXPECT_EQ(eng::ui::EventSystem::current()->currentSelectedGameObject(), &hammer->gameObject());
}

// Both nails reach their slots in the same frame, but one placement at a time is accepted.
TEST_F(MartillarClavosTest, OneNailIsPlacedAFrameOverAllSlots) {
    open();
    rig.put("clavo0", rig.at("ranura0"));
    rig.put("clavo1", rig.at("ranura1"));
    rig.step(4);
    // Which of the two wins is not fixed, so the test counts the filled slots and then works out
    // which nail is still loose.
    int placed = int(slot(0).enabled()) + int(slot(1).enabled());
    EXPECT_EQ(placed, 1);
    // The other nail stays loose and can be dropped again.
    int loose = slot(0).enabled() ? 1 : 0;
    // The loose nail already lies on its slot; moving it away first makes the next drop a new
    // contact.
    rig.put("clavo" + std::to_string(loose), {5, 5});
    rig.step(2);
    place(loose, loose);
    EXPECT_TRUE(slot(0).enabled());
    EXPECT_TRUE(slot(1).enabled());
    // A placed nail is drawn by its slot, so the loose picture has to disappear.
    EXPECT_FALSE(rig.get<eng::ui::Image>("clavo0").enabled());
}

TEST_F(MartillarClavosTest, FourStrikesDriveANailAndAFifthDoesNothing) {
    open();
    strike(0); // an empty slot: nothing, the box is still used up
    EXPECT_FLOAT_EQ(rig.clavos->progresoMartillado[0], 0);
    EXPECT_FALSE(rig.obj("martilladoBox").activeSelf());
    place(0, 0);
    // The slot starts at 70 and loses 2.5 a strike, reaching 60 as progress reaches 1.
    const float sizes[] = {67.5f, 65, 62.5f, 60};
    for (float size : sizes) {
        strike(0);
        EXPECT_FLOAT_EQ(rig.get<eng::ui::RectTransform>("ranura0").sizeDelta.x, size);
    }
    EXPECT_FLOAT_EQ(rig.clavos->progresoMartillado[0], 1);
    // 0.3921569 is 100 / 255, the darker red channel of a nail driven home.
    EXPECT_NEAR(slot(0).color.r, 0.3921569f, 1e-5);
    strike(0);
    EXPECT_FLOAT_EQ(rig.clavos->progresoMartillado[0], 1);
}

// Checks the delay from both sides: the board is still open after 1.9 s and closed after 2.1. The
// repair and the used-up nails come with black state 2, and movement returns later still, so the
// player can't walk about during the change.
TEST_F(MartillarClavosTest, TheLastStrikeEndsTheRepairTwoSecondsLater) {
    open();
    driveAll();
    EXPECT_FALSE(rig.clavos->puedeRegresar) << "the back button is ignored until Termino";
    // Leaving now would reset a finished board, so the call must have no effect while the ending
    // is pending.
    rig.clavos->Regresar();
    EXPECT_TRUE(rig.obj("clavosOverlay").activeSelf());
    rig.seconds(1.9f);
    EXPECT_TRUE(rig.obj("clavosOverlay").activeSelf());
    rig.seconds(0.2f);
    EXPECT_FALSE(rig.obj("clavosOverlay").activeSelf());
    EXPECT_FALSE(rig.move->canMove) << "the repair gives movement back, not Termino";
    EXPECT_EQ(rig.black->BlackState, 1);
    rig.seconds(1.25f);
    EXPECT_EQ(rig.black->BlackState, 2);
    EXPECT_TRUE(rig.story->reparoBote);
    EXPECT_FALSE(rig.obj("repararBarco").activeSelf());
    EXPECT_FALSE(rig.get<ObjetoScript>("clavos").EnInventario) << "the nails are used up";
    EXPECT_TRUE(rig.get<ObjetoScript>("martillo").EnInventario) << "the hammer stays";
    rig.seconds(1.2f);
    EXPECT_TRUE(rig.move->canMove);
    EXPECT_TRUE(rig.master->puedeVerInventario);
    EXPECT_TRUE(Cursor::Bloqueado());
}

// Leaving early costs the player no items but discards the work: progress, slot size and the loose
// nail's picture return to their starting state.
TEST_F(MartillarClavosTest, LeavingKeepsTheItemsAndResetsTheBoard) {
    open();
    place(0, 0);
    strike(0);
    rig.clavos->Regresar();
    EXPECT_FALSE(rig.obj("clavosOverlay").activeSelf());
    EXPECT_TRUE(rig.move->canMove);
    EXPECT_TRUE(rig.get<ObjetoScript>("clavos").EnInventario);
    EXPECT_FLOAT_EQ(rig.clavos->progresoMartillado[0], 0);
    EXPECT_FALSE(slot(0).enabled());
    EXPECT_TRUE(rig.get<eng::ui::Image>("clavo0").enabled());
    EXPECT_FLOAT_EQ(rig.get<eng::ui::RectTransform>("ranura0").sizeDelta.x, 70);
}

// An empty callback must not stop the board from closing, and without it nothing marks the boat as
// repaired.
TEST_F(MartillarClavosTest, ATerminoWithoutACallbackOnlyCloses) {
    open();
    rig.clavos->MetodoTermino = eng::Call();
    rig.clavos->Termino();
    EXPECT_FALSE(rig.obj("clavosOverlay").activeSelf());
    EXPECT_FALSE(rig.story->reparoBote);
}

TEST_F(MartillarClavosTest, TheHammerStrikesByMouseTouchAndPad) {
    open();
    eng::Vec2 inside = rig.at("ranura2");
    // Mouse: a press after moving brings the hammer; a press without movement strikes.
    rig.device.setMousePosition(inside);
    rig.device.press(eng::MouseButton::Left);
    rig.step();
    // The pointer has moved since the last frame, so this press carries the hammer over and does
    // not strike.
    EXPECT_LT(glm::distance(rig.at("martilloHolder"), inside), 0.01f);
    EXPECT_FALSE(hammer->martillando);
    rig.device.release(eng::MouseButton::Left);
    rig.step();
    // The pointer hasn't moved since the first press, so this one counts as a strike.
    rig.device.press(eng::MouseButton::Left);
    rig.step();
    EXPECT_TRUE(hammer->martillando);
    EXPECT_TRUE(rig.obj("martilladoBox").activeSelf());
    rig.device.release(eng::MouseButton::Left);
    // Long enough for the swing to end, after which the hammer is ready again and the box is off.
    rig.seconds(0.4f);
    EXPECT_FALSE(hammer->martillando);
    EXPECT_FALSE(rig.obj("martilladoBox").activeSelf());

    // Touch: a finger going down strikes 0.25 s later; moving it only moves the hammer.
    rig.input->usandoTactil = true;
    rig.input->Touches = 1;
    rig.input->touchedThisFrame = true;
    // Updated by hand, with no frame in between, so the flags set above are the ones it reads.
    hammer->Update();
    EXPECT_TRUE(hammer->intentandoMartillar);
    // The finger is still down but no longer new, so the second update must not begin another
    // attempt.
    rig.input->touchedThisFrame = false;
    hammer->Update();
    // Called directly in place of waiting out the delay; it turns the pending attempt into a
    // strike.
    hammer->IntentarMartillarTactil();
    EXPECT_TRUE(hammer->martillando);
    EXPECT_FALSE(hammer->intentandoMartillar);
}

TEST_F(MartillarClavosTest, ANailAndTheHammerDraggedByThePadKeepTheSelection) {
    open();
    int pad = rig.device.connectPad(eng::GamepadKind::Xbox);
    // A nudge of the right stick makes the pad the device in use without touching the left stick,
    // which moves the cursor below.
    rig.device.setStick(pad, eng::Stick::Right, {0, 1});
    rig.step();
    rig.device.setStick(pad, eng::Stick::Right, {0, 0});
    rig.step();
    ASSERT_TRUE(rig.input->usandoMando);
    eng::ui::EventSystem& es = *eng::ui::EventSystem::current();
    for (const char* cursor : {"clavo4", "martilloCursor"}) {
        SCOPED_TRACE(cursor);
        es.setSelectedGameObject(&rig.obj(cursor));
        rig.step();
        // The holder moves for the hammer, the nail moves itself.
        eng::Transform& movido = std::string(cursor) == "clavo4"
                                     ? rig.obj(cursor).transform()
                                     : *rig.obj(cursor).transform().parent();
        const float antes = movido.localPosition().y;
        // Held while the left stick moves: this is the drag. The stick is let go before the
        // button, so no leftover push can move the selection once the drag ends.
        rig.device.press(pad, eng::GamepadButton::East);
        rig.step(2);
        rig.device.setStick(pad, eng::Stick::Left, {0, 1});
        rig.step(10);
        rig.device.setStick(pad, eng::Stick::Left, {0, 0});
        rig.device.release(pad, eng::GamepadButton::East);
        rig.step();
        EXPECT_EQ(es.currentSelectedGameObject(), &rig.obj(cursor))
            << "the stick moves the cursor, not the selection";
        EXPECT_GT(movido.localPosition().y, antes + 100);
    }
}

TEST_F(MartillarClavosTest, BadSlotsAreNamedAtStart) {
    test::LoggedErrors errors;
    // The faults are planted after the scene has started, so `Start` is run again to check the
    // fields. Slot 1 now repeats slot 0's number, 9 lies outside the four slots, and three
    // horizontal nails are too few.
    rig.get<ClavoCommunicator>("ranura1").thisClavo = 0;
    rig.get<ClavoCommunicator>("ranura2").thisClavo = 9;
    rig.clavos->ClavosHorizontales.resize(3);
    rig.clavos->Start();
    EXPECT_TRUE(errors.any("field 'ClavosVerticales[1]': thisClavo 0 is not a distinct slot"));
    EXPECT_TRUE(errors.any("field 'ClavosVerticales[2]': thisClavo 9"));
    EXPECT_TRUE(errors.any("field 'ClavosHorizontales' holds fewer nails (3)"));
}

} // namespace
