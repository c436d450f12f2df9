// Throwables: the charge table, a tap, a release while throwing is not allowed, the throw's
// speed and volume, the 3 s prompt, the ray handed back, and nothing after death or with a
// cursor screen.
#include "fixtures/game/armas_scene.hpp"

#include "Objetos e Inventario/ObjetoLanzableScript.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

using eng::Key;
using eng::MouseButton;

namespace {

class LanzableTest : public ::testing::Test {
protected:
    test::ArmasScene rig{"objetos"};

    void SetUp() override { rig.startHolding("piedra"); }
    ObjetoLanzableScript& stone() { return rig.get<ObjetoLanzableScript>("piedra"); }
};

// Each row sets charge and direction, calls Fuerza once and expects charge + rate * dt. Direction
// 0 rises and 1 falls: 0.3 rising gains 2.5 * dt, while 0.9 falling loses 5 * dt. At the ends only
// the direction turns: 1.02 rising becomes falling and 0.05 falling becomes rising, both with the
// charge unchanged. Rising at exactly 0.75 or 1, or falling at exactly 1, changes nothing.
TEST_F(LanzableTest, TheChargeRisesSlowlyAtTheBottomFastAtTheTopAndTurnsAtBothEnds) {
    const float dt = eng::Time::deltaTime();
    struct Case {
        float charge;
        int direction;
        float rate; // change per second; 0 with a turn, or 0 on a bound no row covers
        int directionAfter;
    } cases[] = {
        {0.05f, 0, 1, 0}, {0.2f, 0, 1, 0},   {0.3f, 0, 2.5f, 0},  {0.6f, 0, 3.5f, 0},
        {0.8f, 0, 5, 0},  {1.02f, 0, 0, 1},  {0.75f, 0, 0, 0},    {1.f, 0, 0, 0},
        {0.05f, 1, 0, 0}, {0.2f, 1, -1, 1},  {0.4f, 1, -2.5f, 1}, {0.755f, 1, -3.5f, 1},
        {0.9f, 1, -5, 1}, {1.05f, 1, -5, 1}, {1.f, 1, 0, 1},
    };
    ObjetoLanzableScript& s = stone();
    for (const Case& c : cases) {
        // Both fields are overwritten for every row, so no row depends on the one before it.
        s.lanzarFuerza = c.charge;
        s.estadoFuerza = c.direction;
        s.Fuerza();
        EXPECT_NEAR(s.lanzarFuerza, c.charge + c.rate * dt, 1e-5f)
            << c.charge << " " << c.direction;
        EXPECT_EQ(s.estadoFuerza, c.directionAfter) << c.charge << " " << c.direction;
    }
}

TEST_F(LanzableTest, ATapThrowsNothingAndEmptiesTheMeter) {
    EXPECT_FALSE(rig.ray->PuedeInteractuar) << "the stone takes the action button";
    rig.device.tap(MouseButton::Left);
    rig.step(3);
    EXPECT_TRUE(rig.item("piedra").EnInventario);
    EXPECT_EQ(stone().lanzarFuerza, 0);
    EXPECT_EQ(rig.radial->fillAmount, 0);
}

TEST_F(LanzableTest, HoldingChargesTheMeterAndAReleaseWhileNotAllowedKeepsIt) {
    // Only the throw is barred: the charge must still build while the button is held.
    stone().puedeLanzar = false;
    rig.device.press(MouseButton::Left);
    rig.seconds(0.5f);
    const float charge = stone().lanzarFuerza;
    EXPECT_GT(charge, 0.3f);
    EXPECT_FLOAT_EQ(rig.radial->fillAmount, charge);
    rig.device.release(MouseButton::Left);
    // Five frames with the button up, enough to show that the charge neither drains nor turns into
    // a throw.
    rig.step(5);
    EXPECT_FLOAT_EQ(stone().lanzarFuerza, charge);
    EXPECT_FLOAT_EQ(rig.radial->fillAmount, charge) << "the meter stays";
    EXPECT_TRUE(rig.item("piedra").EnInventario);
}

TEST_F(LanzableTest, AReleaseAtEightTenthsThrowsAtSixteenMetresASecond) {
    rig.step(2);
    ObjetoLanzableScript& s = stone();
    // A charge with the button up is what a release looks like to the script, so the next frame
    // throws.
    s.lanzarFuerza = 0.8f; // as held charging leaves it, the button now up
    rig.step(1);
    // The charge is kept here for the throw, since the meter is emptied in the same frame.
    EXPECT_FLOAT_EQ(s.potenciaLance, 0.8f);
    EXPECT_NEAR(rig.get<eng::AudioSource>("piedra").volume, 0.8f, 1e-5f);
    EXPECT_FALSE(rig.item("piedra").EnInventario);
    EXPECT_FALSE(rig.item("piedra").PuedeSerRecogido);
    EXPECT_TRUE(rig.ray->PuedeInteractuar);
    EXPECT_EQ(rig.radial->fillAmount, 0);
    EXPECT_EQ(rig.slots()[0], "");
    rig.step(2);
    const eng::Vec3 v = rig.get<eng::Rigidbody>("piedra").velocity();
    const eng::Vec3 ahead = rig.obj("frenteCamara").transform().forward();
    // A charge of 0.8 gives 16 m/s, 20 for a full unit. The dot product takes only the speed along
    // the camera's view, and the margin allows for the frames already flown.
    EXPECT_NEAR(glm::dot(v, ahead), 16.f, 0.5f);
    // About 2.8 s after the throw it is still refused; the further 0.4 s takes it to 3.2 s, past
    // the limit.
    rig.seconds(2.8f);
    EXPECT_FALSE(rig.item("piedra").PuedeSerRecogido) << "not pickable for 3 s";
    rig.seconds(0.4f);
    EXPECT_TRUE(rig.item("piedra").PuedeSerRecogido) << "it may be thrown again";
    EXPECT_TRUE(s.puedeLanzar);
}

TEST_F(LanzableTest, ThePromptShowsForThreeSecondsAfterEachEquip) {
    rig.step(2);
    EXPECT_EQ(rig.info->text, "Press <sprite=0> to throw this object");
    rig.seconds(3.1f);
    EXPECT_EQ(rig.info->text, "");
    rig.key(Key::Digit4); // an empty slot: put away
    EXPECT_TRUE(rig.ray->PuedeInteractuar);
    // Equipping again must bring back a prompt that has already run out.
    rig.key(Key::Digit1);
    EXPECT_FALSE(rig.ray->PuedeInteractuar);
    EXPECT_EQ(rig.info->text, "Press <sprite=0> to throw this object");
    rig.key(Key::Q); // dropped
    EXPECT_TRUE(rig.ray->PuedeInteractuar);
}

TEST_F(LanzableTest, DeadOrWithACursorNothingIsThrown) {
    // Each pass builds its own scene and raises just one of the two flags, so either must block
    // the throw by itself.
    for (bool dead : {true, false}) {
        test::ArmasScene r{"objetos"};
        r.startHolding("piedra");
        (dead ? r.master->Muerto : r.master->usandoCursor) = true;
        // The same charge that throws in the release test, so the stone can stay only because of
        // the flag.
        r.get<ObjetoLanzableScript>("piedra").lanzarFuerza = 0.8f;
        r.step(3);
        EXPECT_TRUE(r.item("piedra").EnInventario) << dead;
    }
}

} // namespace
