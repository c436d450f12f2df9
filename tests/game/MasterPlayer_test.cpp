/*
 * Exercises the player's health, stamina, blessing, inventory screen and control switches in a
 * small scene with its neighbouring components. Each test gets a newly built scene, which SetUp
 * starts and switches to keyboard input. A test then acts by calling the master component directly
 * or by tapping keys, moves time on with rig.step or rig.seconds, and reads the outcome from the
 * other parts of the scene. What a hit does to health and flags is visible at once, while fades,
 * reactions and countdowns need frames to pass. Audio volume, audio pause and time scale are
 * static engine state that outlives a scene, so they are put back after each test.
 */
#include "fixtures/game/player_scene.hpp"

#include "Controllers/Cursor.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"

#include <gtest/gtest.h>

using eng::Key;

namespace {

// A held item that counts the interruptions sent to it by name.
class HeldItemSpy : public eng::Behaviour {
    // The two counters show that an interruption arrived and also that it arrived just once.
    ENG_COMPONENT(HeldItemSpy)
public:
    int recargas = 0, curas = 0;
    void InterrumpirRecarga() { ++recargas; }
    void InterrumpirCura() { ++curas; }
    // The methods are registered under their exact names because the interruption looks them up by
    // string. Renaming one side alone would leave the counters at zero.
    static void Reflect(eng::ClassBuilder<HeldItemSpy>& c) {
        c.method("InterrumpirRecarga", &HeldItemSpy::InterrumpirRecarga)
            .method("InterrumpirCura", &HeldItemSpy::InterrumpirCura);
    }
};
ENG_REGISTER(HeldItemSpy)

class MasterPlayerTest : public ::testing::Test {
protected:
    test::PlayerScene rig;
    // Members are initialised in declaration order, so this pointer must stay below the rig it is
    // read from.
    MasterPlayer* master = rig.master;

    void SetUp() override {
        rig.start();
        rig.useKeyboard();
    }
    // The death test ends with the volume at 0 and others change the time scale, so without this
    // reset a later test could start silent or frozen.
    void TearDown() override {
        eng::AudioListener::volume = 1;
        eng::AudioListener::pause = false;
        eng::Time::setTimeScale(1);
    }
    // Damage is a negative number added to health, so -1 costs one point. The boost is the stamina
    // the hit gives back.
    void hit(int damage = -1, float boost = 0.35f) { master->Atacado("latigo", damage, boost); }
};

// Health starts at 5, so a hit of -2 leaves 3, and stamina goes from 0.5 to 0.5 + 0.35 = 0.85. The
// second hit must change neither value, which shows that the reaction also works as a spell of
// invulnerability.
TEST_F(MasterPlayerTest, WhipHitTakesHealthBoostsStaminaAndReelsForOneSecond) {
    rig.stamina->stamina = 0.5f;
    hit(-2);
    EXPECT_EQ(master->Salud, 3);
    EXPECT_FLOAT_EQ(rig.stamina->stamina, 0.85f);
    EXPECT_TRUE(master->Herido);
    EXPECT_TRUE(rig.copier->copyRot);

    hit(-2); // during the reaction: ignored entirely
    EXPECT_EQ(master->Salud, 3);
    EXPECT_FLOAT_EQ(rig.stamina->stamina, 0.85f);

    // The copier is turned by hand so that the return to the identity rotation at the end of the
    // reaction can be seen. Had it stayed at rest, the check below would prove nothing.
    rig.copier->transform().setLocalEulerAngles({10, 20, 0});
    // Just over the one second of the reaction, which leaves a few frames of margin.
    rig.seconds(1.05f);
    EXPECT_FALSE(master->Herido);
    EXPECT_FALSE(rig.copier->copyRot);
    EXPECT_LT(eng::math::angle(rig.copier->transform().localRotation(), eng::math::Identity),
              0.01f);
    // Hits count again once the reaction is over: 3 - 1 = 2.
    hit(-1);
    EXPECT_EQ(master->Salud, 2);
}

TEST_F(MasterPlayerTest, StaminaBoostNeverPassesOne) {
    // 0.9 + 0.35 would be 1.25, so the result has to be cut to 1.
    rig.stamina->stamina = 0.9f;
    hit(-1, 0.35f);
    EXPECT_FLOAT_EQ(rig.stamina->stamina, 1.f);
}

TEST_F(MasterPlayerTest, NoDamageWhenDamageIsOff) {
    // This one flag gates the whole hit: health, the stamina boost and the reaction all stay as
    // they were.
    master->puedeRecibirDaño = false;
    rig.stamina->stamina = 0.2f;
    hit(-3);
    EXPECT_EQ(master->Salud, 5);
    EXPECT_FLOAT_EQ(rig.stamina->stamina, 0.2f);
    EXPECT_FALSE(master->Herido);
}

TEST_F(MasterPlayerTest, StrangleEndKillsAtOnceAndTheDeathSequenceRuns) {
    // 5 - 9999 is far below zero, yet health must read exactly 0. Death is flagged within the call
    // itself, while the fade and the silence are checked only after some frames.
    master->Atacado("otro", -9999, 0);
    EXPECT_EQ(master->Salud, 0);
    EXPECT_TRUE(master->Muerto);
    EXPECT_FALSE(master->Herido) << "no hit reaction on a killing blow";
    EXPECT_FALSE(rig.move->canMove);
    EXPECT_TRUE(rig.copier->copyRot);

    rig.seconds(0.8f);
    EXPECT_FLOAT_EQ(rig.fade->color.a, 1.f) << "black at once";
    EXPECT_FLOAT_EQ(eng::AudioListener::volume, 0.f);
    EXPECT_FALSE(master->puedePausar);
    EXPECT_FALSE(master->puedeVerInventario);
    EXPECT_FALSE(Cursor::Bloqueado());

    // Set low on purpose: a hit that still counted would raise it to 0.45, which the last check
    // would catch.
    rig.stamina->stamina = 0.1f;
    hit(-1); // after death: nothing
    EXPECT_EQ(master->Salud, 0);
    EXPECT_FLOAT_EQ(rig.stamina->stamina, 0.1f);
}

TEST_F(MasterPlayerTest, AHitLeavingNoHealthAlsoKills) {
    // The boundary case, where 1 - 1 gives exactly 0. Reaching zero is enough to die, and the
    // killing blow starts no hit reaction.
    master->Salud = 1;
    hit(-1);
    EXPECT_EQ(master->Salud, 0);
    EXPECT_TRUE(master->Muerto);
    EXPECT_FALSE(master->Herido);
}

TEST_F(MasterPlayerTest, HitInterruptsReloadAndHealingAndClosesTheNote) {
    eng::GameObject& item = rig.scene().createObject("Revolver");
    auto* spy = item.addComponent<HeldItemSpy>();
    // Interruptions go to whatever object the inventory currently holds, so the spy has to sit on
    // that one.
    rig.inv->currentObj = &item;
    // Both activities are marked as running, so a single hit has to send both messages, one for
    // each.
    master->recargando = true;
    master->curando = true;
    master->usandoCursor = true;
    rig.notes->Nota->gameObject().SetActive(true);
    hit(-1);
    EXPECT_EQ(spy->recargas, 1);
    EXPECT_EQ(spy->curas, 1);
    EXPECT_FALSE(rig.notes->Nota->gameObject().activeSelf());
}

TEST_F(MasterPlayerTest, AnInterruptionWithoutReceiverIsNoError) {
    // The lamp has no component with the method asked for, so the call by name finds no receiver.
    eng::GameObject& lamp = rig.scene().createObject("Lampara");
    rig.inv->currentObj = &lamp;
    master->recargando = true;
    // The count is cleared right before the hit so that only errors logged by the hit are
    // measured.
    eng::Log::resetErrorCount();
    hit(-1);
    EXPECT_EQ(eng::Log::errorCount(), 0);
}

TEST_F(MasterPlayerTest, HealingCapsAtFive) {
    // 4 + 2 is cut to 5, while 1 + 2 = 3 stays under the cap and is added in full.
    master->Salud = 4;
    master->CurarSalud(2, false);
    EXPECT_EQ(master->Salud, 5);
    master->Salud = 1;
    master->CurarSalud(2, true);
    EXPECT_EQ(master->Salud, 3);
}

TEST_F(MasterPlayerTest, BlessingCountsDownOnGameTimeOnly) {
    master->NuevaBendicion(1.f, false);
    rig.step();
    EXPECT_TRUE(master->aplicoEfectosBendicion);
    eng::Time::setTimeScale(0);
    rig.step(); // the new scale applies from the next frame
    // Read after the step above, since that frame may still take its share from the countdown.
    float left = master->tiempoBendicion;
    // Two seconds is longer than the whole blessing, so a countdown on real time would have run
    // out here.
    rig.seconds(2);
    EXPECT_FLOAT_EQ(master->tiempoBendicion, left);
    EXPECT_TRUE(master->aplicoEfectosBendicion);
    eng::Time::setTimeScale(1);
    // Less than one second was left, so 1.1 s is enough to end it. The last frame can carry the
    // timer a little below zero, hence the check for at most 0.
    rig.seconds(1.1f);
    EXPECT_LE(master->tiempoBendicion, 0);
    EXPECT_FALSE(master->aplicoEfectosBendicion);
}

TEST_F(MasterPlayerTest, BlessingsAddUp) {
    // No frame passes between the calls or before the check, so the sum is exactly 360 + 60 = 420.
    master->NuevaBendicion(360, false);
    master->NuevaBendicion(60, false);
    EXPECT_FLOAT_EQ(master->tiempoBendicion, 420);
}

TEST_F(MasterPlayerTest, TabOpensAndClosesTheScreenOnRealTime) {
    // One tap stops time and sound and locks the controls within a frame, but the screen itself
    // appears only once the fade covers the view. The fade has to run on real time, because the
    // game's own clock stands still by then.
    rig.device.tap(eng::Key::Tab);
    rig.step();
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_TRUE(eng::AudioListener::pause);
    EXPECT_TRUE(master->usandoInventario);
    EXPECT_FALSE(master->puedePausar);
    EXPECT_FALSE(master->puedeVerInventario);
    EXPECT_FALSE(rig.move->canMove);
    EXPECT_EQ(rig.black->BlackState, 1);
    EXPECT_FALSE(rig.screen->activeSelf()) << "opens behind the fade";

    rig.seconds(0.3f);
    EXPECT_TRUE(rig.screen->activeSelf());
    EXPECT_FALSE(Cursor::Bloqueado());
    EXPECT_EQ(rig.black->BlackState, 2);
    // Were this tap accepted, the screen would be closing by the time of the check that it is
    // still active.
    rig.device.tap(eng::Key::Tab); // still in the transition: ignored
    rig.step();
    rig.seconds(0.25f);
    EXPECT_TRUE(master->puedeVerInventario);
    EXPECT_TRUE(rig.screen->activeSelf());

    // Both permission flags are needed again before closing is possible, so this tap comes after
    // the transition has ended. Closing then undoes everything that opening changed.
    rig.device.tap(eng::Key::Tab);
    rig.step();
    rig.seconds(0.3f);
    EXPECT_FALSE(rig.screen->activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(eng::AudioListener::pause);
    EXPECT_FALSE(master->usandoInventario);
    EXPECT_TRUE(master->puedePausar);
    EXPECT_TRUE(rig.move->canMove);
    EXPECT_TRUE(Cursor::Bloqueado());
}

TEST_F(MasterPlayerTest, MapAndInventoryKeysToggleTooAndACursorScreenBlocksAll) {
    master->usandoCursor = true;
    // Any key that got through would stop time, so one check after the loop covers all three.
    for (eng::Key k : {eng::Key::Tab, eng::Key::M, eng::Key::I}) {
        rig.device.tap(k);
        rig.step();
    }
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(master->usandoInventario);

    master->usandoCursor = false;
    rig.device.tap(eng::Key::I);
    rig.step();
    // Long enough for the transition to finish, since a key pressed during it is ignored.
    rig.seconds(0.6f);
    EXPECT_TRUE(rig.screen->activeSelf());
    rig.device.tap(eng::Key::M); // switches the page, then closes
    rig.step();
    rig.seconds(0.6f);
    EXPECT_FALSE(rig.screen->activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 1);
}

// The two pairs of switches cover separate things: one the movement, the camera and the
// inventory's item cycling, the other interaction, dropping, equipping and opening the inventory.
// Each flag is checked off and then on again. The crosshair is the exception, as switching
// interaction back on does not show it.
TEST_F(MasterPlayerTest, ControlSwitches) {
    master->DesactivarCamMov();
    EXPECT_FALSE(rig.inv->PuedeSortear);
    EXPECT_FALSE(rig.move->canMove);
    EXPECT_FALSE(rig.mouse->CamActive);
    master->DesactivarInteraccion(true);
    EXPECT_FALSE(rig.ray->PuedeInteractuar);
    EXPECT_FALSE(rig.inv->puedeDropear);
    EXPECT_FALSE(rig.inv->PuedeEquipar);
    EXPECT_FALSE(master->puedeVerInventario);
    EXPECT_FALSE(rig.crosshair->enabled());
    master->ActivarCamMov();
    master->ActivarInteraccion();
    EXPECT_TRUE(rig.inv->PuedeSortear);
    EXPECT_TRUE(rig.move->canMove);
    EXPECT_TRUE(rig.mouse->CamActive);
    EXPECT_TRUE(rig.ray->PuedeInteractuar);
    EXPECT_TRUE(rig.inv->puedeDropear);
    EXPECT_TRUE(rig.inv->PuedeEquipar);
    EXPECT_TRUE(master->puedeVerInventario);
    EXPECT_FALSE(rig.crosshair->enabled()) << "shown again only by the next miss";
}

TEST_F(MasterPlayerTest, TeleportAndPlaces) {
    eng::GameObject& mark = rig.scene().createObject("Mark");
    mark.transform().setPosition({5, 0, -3});
    mark.transform().setEulerAngles({0, 90, 0});
    master->Teletransportar(mark.transform());
    // Positions are compared by distance with a small tolerance instead of for equality, because
    // they are floating-point results.
    EXPECT_LT(eng::math::distance(rig.playerObj->transform().position(), {5, 0, -3}), 1e-4f);
    EXPECT_TRUE(rig.control->enabled());
    master->NuevaUbicacion(1);
    EXPECT_EQ(master->DondeEsta, 1);
    master->AparecioEnemigo();
    EXPECT_FALSE(master->puedeLeerHacer);
    master->DesaparecioEnemigo();
    EXPECT_TRUE(master->puedeLeerHacer);
}

TEST_F(MasterPlayerTest, SavedFieldsAreFlagged) {
    const eng::ClassInfo& info = master->classInfo();
    // The named list catches a field that lost its saved flag, and the total below catches one
    // that gained it. Adding a saved field therefore means changing both. The null test comes
    // first so that an unknown name fails the check instead of crashing.
    for (const char* name : {"Salud", "sabeUsarCruz", "DondeEsta", "Seguro", "tiempoBendicion"})
        EXPECT_TRUE(info.field(name) && info.field(name)->saved()) << name;
    int saved = 0;
    for (const eng::FieldInfo& f : info.fields)
        saved += f.saved();
    EXPECT_EQ(saved, 5);
}

TEST_F(MasterPlayerTest, HitHealingAndExhaustionShowOnTheOverlays) {
    auto& red = rig.get<eng::ui::Image>("vinetaRoja");
    auto& veins = rig.get<eng::ui::Image>("visionVenosa");
    auto& whip = rig.get<eng::AudioSource>("latigazoSound");
    // Health falls from 5 to 3, which gives the veins an opacity of 0.25. Healing by 2 further
    // down brings it back to 5 and the veins to nothing.
    hit(-2);
    rig.seconds(0.15f);
    EXPECT_GT(red.color.a, 0.5f) << "the red flash of the hit";
    EXPECT_TRUE(whip.isPlaying());
    EXPECT_NEAR(veins.color.a, 0.25f, 1e-4f) << "veins for health 3";
    rig.seconds(1.5f);
    EXPECT_LT(red.color.a, 0.05f);

    master->CurarSalud(2, true);
    rig.seconds(0.5f);
    EXPECT_GT(red.color.a, 0.2f) << "the healing pulse";
    EXPECT_TRUE(rig.get<eng::AudioSource>("curaSound").isPlaying());
    EXPECT_LT(veins.color.a, 1e-4f) << "full health again";
    // The healing pulse uses the same red image, so it must fade before the exhaustion throb can
    // be told apart from it.
    rig.seconds(1.5f);

    rig.stamina->activarStamina = true;
    // Almost empty, so that running with W and Shift exhausts the player well within the next half
    // second.
    rig.stamina->stamina = 0.01f;
    rig.device.press(Key::W);
    rig.device.press(Key::LeftShift);
    rig.seconds(0.5f);
    ASSERT_TRUE(rig.stamina->Cansado);
    rig.seconds(0.5f);
    EXPECT_GT(red.color.a, 0.15f) << "the throb of exhaustion";
    EXPECT_TRUE(rig.get<eng::AudioSource>("cansadoSound").isPlaying());
    auto& bar = rig.get<eng::Animator>("staminaBar");
    EXPECT_EQ(bar.currentStateName(), "BarraCansado");
    EXPECT_GT(bar.transform().localScale().y, 1.02f) << "the bar throbs";
    // Exhaustion began somewhere in the first half second of running, so by now it has lasted
    // between 3.1 and 3.6 seconds, past its three.
    rig.seconds(2.6f); // three seconds of it
    EXPECT_EQ(bar.currentStateName(), "Quieta");
    EXPECT_FLOAT_EQ(bar.transform().localScale().y, 1);
}

TEST_F(MasterPlayerTest, AHitSpillsBloodThatGoesAwayAfterTwoSeconds) {
    hit(-1);
    eng::GameObject* sangre = rig.engine.scene()->findObject("Sangre");
    // An assertion rather than an expectation, because the next line dereferences the pointer.
    ASSERT_NE(sangre, nullptr);
    EXPECT_LT(eng::math::distance(sangre->transform().position(),
                                  rig.playerObj->transform().position() + eng::math::Up),
              1e-3f);
    rig.seconds(2.1f);
    // Searched for by name again, since the earlier pointer is no longer valid once the object is
    // gone.
    EXPECT_EQ(rig.engine.scene()->findObject("Sangre"), nullptr);
}

// The death screen's share of the hand-over (the volume before death) is checked with the
// real screen in MuerteCutscene_test.cpp.

TEST_F(MasterPlayerTest, MusicFadesOfTheScreenCancelEachOther) {
    eng::AudioSource& musica = rig.add<eng::AudioSource>(rig.make("MusicaEtheral"));
    musica.setClip({"musica/etheral"});
    master->MusicaEtheral = &musica;
    master->StartRoutine(master->DesatenuarMusicaEtheral()); // up to 0.2 at 0.5 a second
    // 0.2 s at 0.5 a second is a rise of 0.1, half of the way to 0.2.
    rig.seconds(0.2f);
    EXPECT_NEAR(musica.volume, 0.1f, 0.02f);
    EXPECT_TRUE(musica.isPlaying());
    // Starting this fade puts the volume at 0.2 at once, which the check before the next wait
    // relies on. If the rise kept running, the two equal rates would cancel out and the volume
    // would stay near 0.2 instead of falling to 0.1.
    master->StartRoutine(master->AtenuarMusicaEtheral()); // down from 0.2: the rise ends
    EXPECT_NEAR(musica.volume, 0.2f, 0.01f);
    rig.seconds(0.2f);
    EXPECT_NEAR(musica.volume, 0.1f, 0.02f) << "only the newer fade moves it";
    rig.seconds(0.5f);
    EXPECT_LE(musica.volume, 0.f);
    eng::Time::setTimeScale(0); // the screen's fades run on real time
    master->StartRoutine(master->DesatenuarMusicaEtheral());
    // The rise needs 0.2 / 0.5 = 0.4 s, so half a second is enough, provided it ignores the
    // stopped game clock.
    rig.seconds(0.5f);
    EXPECT_GE(musica.volume, 0.2f);
}

} // namespace
