// The horse of the stations in the real main scene: the follow-up, the menu, the ride.
#include "main_scene_fixture.hpp"

#include "Caballo/CaballoScript.hpp"
#include "Controllers/Cursor.hpp"
#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"
#include "Controllers/StoryScript.hpp"
#include "Objetos e Inventario/PlayerRaycast.hpp"
#include "Player/MasterPlayer.hpp"
#include "Player/PlayerMovement.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

namespace {

// Drives the horse's component in the loaded main scene, starting each test with LangIndex 1 and
// the horse put at station 5. The tests call its methods or press its menu buttons, then read the
// outcome from shared state: the station index in StoryScript, the menu objects, the cursor and
// the player's canMove. Delayed effects, such as the notice and the end of a ride, show up only
// after the scene has been advanced by rig.seconds.
class CaballoTest : public test::MainSceneTest {
protected:
    StoryScript* story = nullptr;
    CaballoScript* horse = nullptr;
    MasterPlayer* master = nullptr;

    void SetUp() override {
        MainSceneTest::SetUp();
        story = find<StoryScript>("story");
        horse = find<CaballoScript>("caballo");
        master = find<MasterPlayer>("player");
        find<LangController>("gameServices")->LangIndex = 1;
        // The index goes in before InicializarCaballo, so that the horse is set up for station 5
        // and not for the station the scene came with.
        story->DondeEstaCaballo = 5;
        story->InicializarCaballo(false);
        step();
    }
    void playerAt(eng::Vec3 p) { player().transform().setPosition(p); }
    eng::ui::Text& txt(int i) { return *find<eng::ui::Text>("caballoTxt" + std::to_string(i)); }
    eng::GameObject& menu() { return *engine.scene()->findById("caballoMenu"); }
};

// At 50 metres station 3 is in range and the horse moves there; 15 is too near and 90 too far, so
// in both of those rows it stays at 5.
TEST_F(CaballoTest, TheHorseFollowsToTheNearestStationBetween20And80Metres) {
    const eng::Vec3 station3{1205, 49, 1195};
    struct Row {
        float metres;
        int expected;
    } const rows[] = {{50, 3}, {15, 5}, {90, 5}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.metres);
        // The first row leaves the horse at 3, so without this reset the later rows would not
        // start from 5.
        story->DondeEstaCaballo = 5;
        story->InicializarCaballo(false);
        // Only z is shifted, so the distance is exactly the row's metres: for 50, z goes from 1195
        // to 1145.
        playerAt(station3 - eng::Vec3(0, 0, r.metres));
        horse->TeletransportarCaballo();
        EXPECT_EQ(story->DondeEstaCaballo, r.expected);
        EXPECT_LT(
            glm::distance(horse->transform().position(), story->CaballoPos[size_t(r.expected)]),
            0.01f);
    }
    EXPECT_TRUE(horse->IsInvoking("TeletransportarCaballo")) << "every 5 s once shown";
}

TEST_F(CaballoTest, TheCreatureKeepsTheHorseFromOpening) {
    auto* input = find<GameInput>("gameServices");
    engine.scene()->findById("ulbrenteza")->SetActive(true);
    input->clickOnce = true;
    horse->Interaction();
    EXPECT_FALSE(menu().activeSelf());
    engine.scene()->findById("ulbrenteza")->SetActive(false);
    // The click is raised again, so the two attempts differ only in whether the creature is
    // active.
    input->clickOnce = true;
    horse->Interaction();
    EXPECT_TRUE(menu().activeSelf());
    EXPECT_TRUE(master->usandoCursor);
    EXPECT_EQ(txt(0).text, "Where should I go?");
    EXPECT_EQ(txt(7).text, "Saint Anthony");
    EXPECT_EQ(txt(9).text, "Go back");
    EXPECT_FALSE(txt(1).gameObject().activeSelf());
}

TEST_F(CaballoTest, PickingTheHorsesOwnStationShowsTheNoticeForThreeSeconds) {
    horse->Inicializar();
    horse->Btns[5]->press();
    EXPECT_TRUE(txt(1).gameObject().activeSelf());
    EXPECT_EQ(txt(1).text, "You are already at this location");
    rig.seconds(2);
    horse->Btns[5]->press(); // the hide is re-armed
    // Four seconds after the first press and two after the second: a hide still timed from the
    // first press would have come at three.
    rig.seconds(2);
    EXPECT_TRUE(txt(1).gameObject().activeSelf());
    rig.seconds(1.1f);
    EXPECT_FALSE(txt(1).gameObject().activeSelf());
    EXPECT_TRUE(menu().activeSelf()) << "the menu stays open";
    EXPECT_EQ(story->DondeEstaCaballo, 5);
}

TEST_F(CaballoTest, ARideCarriesThePlayerAndGivesControlBackAfterAboutFourSeconds) {
    auto* move = find<PlayerMovement>("player");
    horse->Inicializar();
    EXPECT_FALSE(move->canMove);
    horse->Btns[2]->press();
    EXPECT_FALSE(menu().activeSelf());
    EXPECT_FALSE(master->usandoCursor);
    EXPECT_TRUE(Cursor::Bloqueado());
    rig.seconds(1.3f);
    EXPECT_EQ(story->DondeEstaCaballo, 2);
    eng::Vec3 point = engine.scene()->findById("caballo.playerPoint")->transform().position();
    EXPECT_LT(glm::distance(player().transform().position(), point), 0.5f);
    rig.seconds(2.5f);
    EXPECT_FALSE(move->canMove);
    // The waits add up to 3.8 seconds with control still withheld, and to 4.1 seconds here.
    rig.seconds(0.3f);
    EXPECT_TRUE(move->canMove);
}

TEST_F(CaballoTest, BackClosesTheMenuAndARideAfterDeathGivesNothingBack) {
    auto* move = find<PlayerMovement>("player");
    horse->Inicializar();
    horse->Btns[7]->press();
    EXPECT_FALSE(menu().activeSelf());
    EXPECT_TRUE(move->canMove);
    horse->Inicializar();
    horse->Btns[0]->press();
    master->Muerto = true;
    // Longer than the 4.1 seconds after which the ride above has returned control, so canMove
    // stays false because of the death and not because the ride is still running.
    rig.seconds(4.2f);
    EXPECT_FALSE(move->canMove);
}

} // namespace
