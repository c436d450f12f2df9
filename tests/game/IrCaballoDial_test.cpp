// The travel horse's menu on a fixture of the main scene: the question and the places, the
// five-second timeout and the second of rest after it, a travel from the choice to the
// control given back, the places' horses, the player's death on the way, a language outside
// the ten, and destinations outside the horse's arrays.
#include "main_scene_fixture.hpp"

#include "Controllers/Cursor.hpp"
#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/StoryScript.hpp"
#include "NPCs/IrCaballoDial.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerMovement.hpp"
#include "UI/BlackscreenScript.hpp"
#include "UI/DecisionesScript.hpp"
#include "UI/DialogScript.hpp"

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

namespace {

// Runs the travel horse on a scene of its own, with short accessors for the objects a trip
// touches. The accessors look things up on each call instead of keeping pointers.
class IrCaballoDialTest : public test::MainSceneTest {
protected:
    // As a member it exists before SetUp runs, so errors logged while the scene starts are still
    // available to the test of the badly configured horse.
    test::LoggedErrors errores;

    IrCaballoDialTest() : MainSceneTest({}, "ir_caballo") {}

    void SetUp() override {
        MainSceneTest::SetUp();
        step(2);
    }

    IrCaballoDial& horse() { return *find<IrCaballoDial>("caballoViaje"); }
    MasterPlayer& hub() { return *find<MasterPlayer>("player"); }
    DialogScript& box() { return *find<DialogScript>("dialogBox"); }
    DecisionesScript& answers() { return *find<DecisionesScript>("decisiones"); }
    eng::GameObject& obj(const std::string& id) { return *engine.scene()->findById(id); }
    // Index 0 and 1 give the first two answers and any other value gives the third; label follows
    // the same rule.
    eng::ui::Button& button(int i) {
        DecisionesScript& d = answers();
        return *(i == 0 ? d.btn1 : i == 1 ? d.btn2 : d.btn3);
    }
    std::string label(int i) {
        DecisionesScript& d = answers();
        return (i == 0 ? d.txt1 : i == 1 ? d.txt2 : d.txt3)->text;
    }
    /// The ray's message, with the confirm action pressed this frame.
    void address() {
        // The flag is raised only around the call, because Interaction reads it directly. Leaving
        // it set would let later frames see a click that was never made.
        find<GameInput>("gameServices")->clickOnce = true;
        horse().Interaction();
        find<GameInput>("gameServices")->clickOnce = false;
    }
    // Control counts as given back only when movement, the ray and the locked cursor all agree, so
    // a partial return reads as false.
    bool control() {
        MasterPlayer& m = hub();
        return m.move->canMove && m.ray->PuedeInteractuar && !m.usandoCursor;
    }
    float distanceTo(const std::string& id) {
        return eng::math::distance(player().transform().position(), obj(id).transform().position());
    }
};

TEST_F(IrCaballoDialTest, TheMenuClosesItselfAfterFiveSecondsAndTheHorseRestsOneMore) {
    address();
    MasterPlayer& m = hub();
    EXPECT_EQ(box().sentencia, "Where should I go?");
    EXPECT_EQ(box().dialogText->text.rfind(DialogScript::EtiquetaColor(1, 1, 1), 0), 0u)
        << "in white";
    EXPECT_EQ(label(0), "Indigenous Tribe");
    EXPECT_EQ(label(1), "Argentine Cemetery");
    EXPECT_EQ(label(2), "Colonial Fort");
    EXPECT_EQ(horse().Ubics[3], "Santo Antonio");
    EXPECT_EQ(horse().Ubics[4], "Extra") << "entries past the four keep the scene's";
    EXPECT_TRUE(m.usandoCursor);
    EXPECT_FALSE(Cursor::Bloqueado());
    EXPECT_FALSE(m.ray->PuedeInteractuar);
    EXPECT_FALSE(m.ray->Crosshair->enabled());

    // The checks bracket the one-second wait at 0.9 s and 1.3 s after the address. Adding 3.55 s
    // gives 4.85 s, just short of the timeout.
    rig.seconds(0.9f);
    EXPECT_FALSE(button(0).interactable) << "answers wait 1 s, not the question's reading";
    rig.seconds(0.4f);
    EXPECT_TRUE(button(0).interactable);

    rig.seconds(3.55f); // 4.85 s after the address
    EXPECT_FALSE(box().sentencia.empty()) << "still open";
    EXPECT_FALSE(control());
    // These frames must carry the clock over the five seconds without using up the second of rest,
    // as puedeInteractuar is still expected to be false afterwards.
    step(12);
    EXPECT_TRUE(box().sentencia.empty()) << "the box emptied at the timeout";
    EXPECT_EQ(answers().decisionesState, DecisionesScript::Ocultas);
    EXPECT_TRUE(control());
    EXPECT_TRUE(Cursor::Bloqueado());
    EXPECT_TRUE(m.ray->Crosshair->enabled());
    EXPECT_FALSE(horse().puedeInteractuar);

    // Resting: an address is refused for a second.
    address();
    EXPECT_TRUE(box().sentencia.empty());
    EXPECT_TRUE(control());
    // A little over a second after the timeout the horse listens again, and the refused address in
    // between must not have lengthened the rest.
    rig.seconds(1.05f);
    EXPECT_TRUE(horse().puedeInteractuar);
    address();
    EXPECT_EQ(box().sentencia, "Where should I go?") << "ready again";
}

TEST_F(IrCaballoDialTest, AChoiceTravelsBehindTheFadeAndGivesControlBackAtFiveSecondsTwo) {
    struct Fila {
        int respuesta, lugar;
        const char* punto;
        const char* caballo; // the horse standing there, or none
    } filas[] = {
        {0, 0, "viaje.tribu", "caballoTribu"},
        {1, 1, "viaje.cementerio", "caballoCementerio"},
        {2, 2, "viaje.fuerte", nullptr},
    };
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.punto);
        // The previous row ended with this horse hidden, so it has to be shown again before it can
        // be addressed.
        obj("caballoViaje").SetActive(true);
        step();
        address();
        // The answers become pressable 1 s after the address, so 1.3 s is enough and still far
        // from the timeout.
        rig.seconds(1.3f);
        ASSERT_TRUE(button(f.respuesta).interactable);
        button(f.respuesta).press();
        EXPECT_FALSE(hub().usandoCursor) << "the cursor is locked at once";
        EXPECT_TRUE(Cursor::Bloqueado());
        EXPECT_EQ(answers().decisionesState, DecisionesScript::Ocultas);
        EXPECT_EQ(find<BlackscreenScript>("blackscreen")->BlackState, 1);
        // From the press, the checks fall at 3.85, 4.1, 5.15 and 5.25 s, either side of the move
        // at 4 s and of the return of control at 5.2 s.
        rig.seconds(3.85f);
        EXPECT_GT(distanceTo(f.punto), 1.f) << "not yet moved at 3.85 s";
        // This moment is 5.15 s after the address, so it also shows that the menu's timeout no
        // longer hands control back once an answer has been chosen.
        EXPECT_FALSE(control());
        rig.seconds(0.25f);
        EXPECT_LT(distanceTo(f.punto), 0.2f) << "moved at 4 s";
        EXPECT_EQ(find<StoryScript>("story")->DondeEstaCaballo, f.lugar);
        // The blackscreen goes from state 1 at the press to state 2 at the move, so the change of
        // place happens between the two.
        EXPECT_EQ(find<BlackscreenScript>("blackscreen")->BlackState, 2);
        if (f.caballo) {
            EXPECT_TRUE(obj(f.caballo).activeSelf());
        }
        rig.seconds(1.05f); // 5.15 s
        EXPECT_FALSE(control()) << "no control before 5.2 s";
        EXPECT_TRUE(obj("caballoViaje").activeSelf());
        rig.seconds(0.1f);
        EXPECT_TRUE(control());
        EXPECT_TRUE(hub().ray->Crosshair->enabled());
        EXPECT_FALSE(obj("caballoViaje").activeSelf()) << "the addressed horse goes away";
        EXPECT_TRUE(horse().puedeInteractuar) << "ready when shown again";
        rig.seconds(1);
        EXPECT_TRUE(control()) << "no timeout after a choice";
    }
}

TEST_F(IrCaballoDialTest, AfterThePlayersDeathOnTheWayNoControlComesBack) {
    address();
    rig.seconds(1.3f);
    button(1).press();
    // Death comes after the choice. The trip still runs to its end, recording the place and hiding
    // the horse, and only the return of control is withheld.
    hub().Muerto = true;
    rig.seconds(5.5f);
    EXPECT_EQ(find<StoryScript>("story")->DondeEstaCaballo, 1);
    EXPECT_FALSE(obj("caballoViaje").activeSelf());
    EXPECT_FALSE(hub().move->canMove);
    EXPECT_FALSE(hub().ray->PuedeInteractuar);
    hub().Muerto = false;

    // The same for a menu left to time out.
    obj("caballoViaje").SetActive(true);
    step();
    hub().Muerto = false;
    // The trip gave nothing back, so movement and interaction are restored by hand; without that,
    // the checks after the second death would pass for the wrong reason.
    hub().ActivarCamMov();
    hub().ActivarInteraccion();
    address();
    // This time death comes while the menu is open. After 5.2 s the timeout has passed, yet the
    // cursor stays in use and movement stays off.
    hub().Muerto = true;
    rig.seconds(5.2f);
    EXPECT_FALSE(hub().move->canMove);
    EXPECT_TRUE(hub().usandoCursor);
    hub().Muerto = false;
}

TEST_F(IrCaballoDialTest, OutsideTheTenLanguagesTheQuestionAndLabelsStayAsTheyWere) {
    address();
    // The first menu needs 5 s to close and the horse 1 s to rest, so 6.2 s later a second address
    // is accepted.
    rig.seconds(6.2f);
    // Index 12 has no texts of its own, so what the first address left in English must remain,
    // including the names of the places.
    find<LangController>("gameServices")->LangIndex = 12;
    address();
    EXPECT_EQ(box().sentencia, "Where should I go?");
    EXPECT_EQ(label(1), "Argentine Cemetery");
    EXPECT_EQ(horse().Ubics[3], "Santo Antonio");
}

TEST_F(IrCaballoDialTest, ADestinationOutsideTheArraysIsASceneErrorAndNeverTravelled) {
    // The error is raised by the scene's start alone, before anybody addresses the horse.
    // Destination 7 is rejected, while 3 is a valid index and must not be reported.
    EXPECT_TRUE(
        errores.any("IrCaballoDial on 'CaballoMal': field 'Ubicacion3': 7 lies outside 'Ubics'"));
    EXPECT_FALSE(errores.any("'CaballoMal': field 'Ubicacion2'")) << "3 is a place";
    EXPECT_FALSE(errores.any("CaballoViaje"));

    IrCaballoDial& mal = *find<IrCaballoDial>("caballoMal");
    eng::Vec3 antes = player().transform().position();
    // The click is written out here because address() always speaks to the well-configured horse.
    find<GameInput>("gameServices")->clickOnce = true;
    mal.Interaction();
    find<GameInput>("gameServices")->clickOnce = false;
    mal.Dialogo3();
    // Six seconds cover both the move at 4 s and the return of control at 5.2 s, so a trip that
    // had started would show in the position.
    rig.seconds(6);
    EXPECT_EQ(player().transform().position(), antes);
    EXPECT_TRUE(control()) << "the menu closed instead";
    // A completed trip hides the addressed horse, so its still being active is further proof that
    // none took place.
    EXPECT_TRUE(obj("caballoMal").activeSelf());
}

} // namespace
