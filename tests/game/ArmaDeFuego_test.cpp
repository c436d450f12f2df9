// The firearms: raising and lowering with the interaction switches, the shot (one bullet, the
// impact by layer, the damage on the creature's layer, the view kick), both reloads with
// their transfers, when the reload key acts, the interrupted reload, and the held weapon
// after death and after the hands are emptied mid-reload.
#include "fixtures/game/armas_scene.hpp"

#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

using eng::Key;
using eng::MouseButton;

namespace {

// Fixture with a started scene and working keyboard, for tests that follow one weapon. Tests with
// a table of cases build a scene per row, so bullets, boxes and effects never carry over between
// rows.
class ArmaTest : public ::testing::Test {
protected:
    test::ArmasScene rig;

    void SetUp() override {
        rig.start();
        rig.useKeyboard();
        rig.step(5);
    }
    /// Carries the weapon (and the boxes), holds it in slot 1 and raises it.
    ArmaDeFuego& raise(const std::string& weapon, std::initializer_list<const char*> boxes = {}) {
        rig.pick(weapon);
        for (const char* b : boxes)
            rig.pick(b);
        // The weapon was picked first and so sits in the first slot, with the boxes behind it. The
        // right button is still down when this method returns; a test that wants the weapon
        // lowered must release it.
        rig.key(Key::Digit1);
        rig.device.press(MouseButton::Right);
        // Long enough for the raise to finish: apuntadoFloat has reached 1 by then, as the first
        // test checks.
        rig.seconds(0.4f);
        return rig.get<ArmaDeFuego>(weapon);
    }
    // Only starts the shot, which takes about 0.3 s. Callers wait 0.4 s before they read its
    // results or fire again.
    void fire() {
        rig.device.tap(MouseButton::Left);
        rig.step(2);
    }
    // Only starts the reload. Bullets move at its end, seconds later, so a caller can still
    // interrupt it after this returns.
    void reload() {
        rig.device.tap(Key::R);
        rig.step(2);
    }
    eng::Transform& right() { return rig.ik->RHandTarget->transform(); }
    eng::Transform& left() { return rig.ik->LHandTarget->transform(); }
    void expectPose(const ArmaDeFuego::Pose& p, const char* what) {
        EXPECT_TRUE(eng::math::approximately(right().localPosition(), p.rPos)) << what;
        EXPECT_TRUE(eng::math::approximately(left().localPosition(), p.lPos)) << what;
        // A quaternion and its negative are the same rotation, so the dot product may come out
        // near 1 or -1, hence the absolute value. The limit 0.9999 allows a difference of about
        // 1.6 degrees.
        EXPECT_GT(std::abs(glm::dot(right().localRotation(), p.rRot)), 0.9999f) << what;
        EXPECT_GT(std::abs(glm::dot(left().localRotation(), p.lRot)), 0.9999f) << what;
    }
};

TEST_F(ArmaTest, RaisingSwitchesInteractionOffAndLoweringGivesItBack) {
    ArmaDeFuego& w = raise("revolver");
    EXPECT_TRUE(w.apuntado);
    EXPECT_GE(w.apuntadoFloat, 1.f);
    // A raised weapon turns off both switches, the ray and PuedeSortear, and lowering must give
    // both back.
    EXPECT_FALSE(rig.ray->PuedeInteractuar);
    EXPECT_FALSE(rig.inv->PuedeSortear);
    expectPose(w.diferencias().apuntado, "aiming");
    EXPECT_EQ(rig.info->text, "You have 6 remaining bullets");
    EXPECT_EQ(rig.crosshair->sprite.name, "crosshair/3");
    rig.device.release(MouseButton::Right);
    rig.seconds(0.4f);
    EXPECT_FALSE(w.apuntado);
    EXPECT_TRUE(rig.ray->PuedeInteractuar);
    EXPECT_TRUE(rig.inv->PuedeSortear);
    expectPose(w.diferencias().idle, "lowered");
}

TEST_F(ArmaTest, WhilePausedOrWithACursorTheWeaponNeitherRaisesNorFires) {
    rig.pick("revolver");
    rig.key(Key::Digit1);
    ArmaDeFuego& w = rig.get<ArmaDeFuego>("revolver");
    // Frames still run at time scale 0, so the weapon sees the held button and the tap but must
    // ignore both.
    eng::Time::setTimeScale(0);
    rig.device.press(MouseButton::Right);
    rig.step(10);
    fire();
    EXPECT_FALSE(w.apuntado);
    EXPECT_EQ(w.Municion, 6);
    eng::Time::setTimeScale(1);
    // The right button is still held from the paused half. The cursor flag goes up before the next
    // step, so no frame runs with time moving and no cursor, in which the weapon could rise.
    rig.master->usandoCursor = true;
    rig.step(10);
    fire();
    EXPECT_FALSE(w.apuntado);
    EXPECT_EQ(w.Municion, 6);
}

TEST_F(ArmaTest, AShotUsesOneBulletHurtsTheCreaturesColliderAndKicksTheView) {
    struct Case {
        const char* weapon;
        int minDamage, maxDamage;
        float kick;
    } cases[] = {{"revolver", 1, 2, 1}, {"rifle", 2, 2, 2}};
    for (const Case& c : cases) {
        test::ArmasScene r;
        r.start();
        r.useKeyboard();
        r.pick(c.weapon);
        r.key(Key::Digit1);
        r.device.press(MouseButton::Right);
        r.seconds(0.4f);
        ArmaDeFuego& w = r.get<ArmaDeFuego>(c.weapon);
        EnemyComunicator& target = r.get<EnemyComunicator>("blanco");
        const int before = w.Municion;
        for (int shot = 1; shot <= 3; ++shot) {
            // Read anew for each shot, because the kick is relative to it: from 0, the revolver
            // should end near -1 and the rifle near -2.
            const float pitch = r.mouse->rotacionVertical;
            r.device.tap(MouseButton::Left);
            // Checked twice: at 0.2 s the shot must still be in progress, and at 0.5 s it must be
            // over, with exactly one bullet gone and one hit received.
            r.seconds(0.2f);
            EXPECT_TRUE(w.Disparado) << c.weapon << ": the shot takes about 0.3 s";
            r.seconds(0.3f);
            EXPECT_FALSE(w.Disparado) << c.weapon;
            EXPECT_EQ(w.Municion, before - shot) << c.weapon;
            EXPECT_EQ(target.disparosRecibidos, shot) << c.weapon;
            // Damage is checked as a range: the revolver may deal 1 or 2, while the rifle's limits
            // coincide at 2.
            EXPECT_GE(target.ultimoDaño, c.minDamage) << c.weapon;
            EXPECT_LE(target.ultimoDaño, c.maxDamage) << c.weapon;
            EXPECT_NEAR(r.mouse->rotacionVertical, pitch - c.kick, 0.2f) << c.weapon;
            r.mouse->rotacionVertical = 0; // back on the target
            r.step(2);
        }
        EXPECT_GE(r.count("ImpactoSangre"), 1) << c.weapon;
        r.seconds(3.2f);
        EXPECT_EQ(r.count("ImpactoSangre"), 0) << c.weapon << ": effects go after 3 s";
    }
}

TEST_F(ArmaTest, EachLayerShowsItsOwnEffectAndAMissNone) {
    struct Case {
        const char* layer; // null: nothing ahead
        const char* effect;
        bool trigger = false;
    } cases[] = {{"Terreno", "ImpactoTierra"},
                 {"Water", "ImpactoAgua"},
                 {"Metal", "ImpactoMetal"},
                 {"Hojas", "ImpactoHojas"},
                 {"Madera", "ImpactoMadera"},
                 {"Roca", "ImpactoRoca"},
                 {"Default", nullptr},
                 {nullptr, nullptr},
                 {"Metal", "ImpactoSangre", true}}; // a trigger is passed: the creature is hit
    const char* effects[] = {"ImpactoTierra", "ImpactoAgua", "ImpactoMetal", "ImpactoHojas",
                             "ImpactoMadera", "ImpactoRoca", "ImpactoSangre"};
    for (const Case& c : cases) {
        test::ArmasScene r;
        if (c.layer) {
            // The wall stands between the camera and blanco, so a solid one takes the shot. As a
            // trigger it lets the shot through, and the blood effect of the creature behind it is
            // expected.
            eng::GameObject& wall = r.box({0, 1.62f, 5}, {3, 3, 0.2f}, c.layer);
            if (c.trigger) wall.get<eng::BoxCollider>()->isTrigger = true;
        }
        // The creature would otherwise be hit, so it is switched off to leave nothing ahead.
        if (!c.layer) r.obj("blanco").SetActive(false);
        r.startHolding("revolver");
        r.device.press(MouseButton::Right);
        r.seconds(0.4f);
        r.device.tap(MouseButton::Left);
        r.seconds(0.3f);
        const std::string what = c.layer ? c.layer : "nothing";
        // A miss costs a bullet too: 6 - 1 = 5 in each row.
        EXPECT_EQ(r.get<ArmaDeFuego>("revolver").Municion, 5) << what;
        // All the effects are counted, not just the expected one, so a wrong extra effect fails as
        // well. For Metal, ImpactoMetal must appear once and the other six not at all; with a null
        // effect every count must be 0.
        for (const char* e : effects)
            EXPECT_EQ(r.count(e), c.effect && std::string(c.effect) == e ? 1 : 0)
                << what << " " << e;
    }
}

TEST_F(ArmaTest, TheShotPassesThePlayersOwnCollidersAndLogsACreatureColliderWithoutItsLink) {
    // A collider on the player's body right in front of the camera.
    eng::GameObject& escudo = rig.make("Escudo", rig.playerObj);
    // At camera height and 0.4 ahead, this collider lies on the line of fire. The hit on blanco
    // below is only possible if the shot ignores colliders under the player.
    escudo.transform().setPosition({0, 1.62f, 0.4f});
    rig.add<eng::BoxCollider>(escudo).size = {0.5f, 0.5f, 0.1f};
    ArmaDeFuego& w = raise("revolver");
    fire();
    rig.seconds(0.4f);
    EXPECT_EQ(rig.get<EnemyComunicator>("blanco").disparosRecibidos, 1);

    // This box is on the creature's layer but has no EnemyComunicator to receive damage. The hit
    // count stays at 1, the object's name is logged, and the shot still ends normally: 6 - 2 = 4
    // bullets.
    eng::GameObject& mudo = rig.box({0, 1.62f, 5}, {3, 3, 0.2f}, "EnemyHit");
    mudo.setName("Costado");
    fire();
    rig.seconds(0.4f);
    EXPECT_EQ(rig.get<EnemyComunicator>("blanco").disparosRecibidos, 1);
    EXPECT_TRUE(rig.saidLine("Costado"));
    EXPECT_EQ(w.Municion, 4) << "the shot completes";
    EXPECT_FALSE(w.Disparado);
}

TEST_F(ArmaTest, APadTriggerHeldDownFiresOnce) {
    ArmaDeFuego& w = raise("revolver");
    const int pad = rig.device.connectPad(eng::GamepadKind::Xbox);
    // The pad takes over the aim before the mouse button is let go, so there is no frame without
    // an aim input and the weapon never starts to lower.
    rig.device.press(pad, eng::GamepadButton::LeftShoulder); // aim stays up on the pad
    rig.device.release(MouseButton::Right);
    rig.step(2);
    rig.device.press(pad, eng::GamepadButton::RightShoulder);
    // Time enough for several shots of 0.3 s, so a trigger that repeated while held would leave
    // fewer than 5 bullets.
    rig.seconds(1.5f);
    EXPECT_EQ(w.Municion, 5);
    rig.device.release(pad, eng::GamepadButton::RightShoulder);
    // The release has to be seen for a frame before the next press counts as a new one and fires
    // the second bullet.
    rig.step(2);
    rig.device.press(pad, eng::GamepadButton::RightShoulder);
    rig.seconds(0.5f);
    EXPECT_EQ(w.Municion, 4);
}

// A reload moves the smaller of the free room and the box's content. With 4 of 6 loaded, a box of
// 5 gives 2 and keeps 3, while a box of 2 gives both and is used up.
TEST_F(ArmaTest, AReloadMovesWhatFitsAndUsesUpAnEmptiedBox) {
    struct Case {
        const char* weapon;
        const char* box;
        int bullets, inBox;
        bool byFire; // an empty weapon reloads on a fire press
        int after, boxAfter;
        bool usedUp;
    } cases[] = {{"revolver", "caja1", 4, 5, false, 6, 3, false},
                 {"revolver", "caja1", 4, 2, false, 6, 0, true},
                 {"rifle", "cajaRifle", 0, 10, true, 10, 0, true}};
    for (const Case& c : cases) {
        test::ArmasScene r;
        r.caja(c.box).CantidadMunicion = c.inBox;
        r.start();
        r.useKeyboard();
        r.pick(c.weapon);
        r.pick(c.box);
        r.key(Key::Digit1);
        ArmaDeFuego& w = r.get<ArmaDeFuego>(c.weapon);
        w.Municion = c.bullets;
        r.device.press(MouseButton::Right);
        r.seconds(0.4f);
        // The rifle row starts empty, so the fire button takes the place of the reload key and the
        // prompt asks for a reload first.
        if (c.byFire) {
            EXPECT_EQ(r.info->text, "You need to reload") << c.weapon;
            r.device.tap(MouseButton::Left);
        } else {
            r.device.tap(Key::R);
        }
        r.step(2);
        EXPECT_TRUE(r.master->recargando) << c.weapon;
        r.device.release(MouseButton::Right); // aim let go mid-reload
        r.seconds(2.5f);
        EXPECT_TRUE(w.apuntado) << c.weapon << ": the weapon stays up";
        // Some 2.5 s in, the counts are still the old ones: the transfer happens at the end in one
        // go, which is what makes an interrupted reload cost nothing.
        EXPECT_EQ(w.Municion, c.bullets) << c.weapon << ": nothing moves before the end";
        r.seconds(2);
        EXPECT_FALSE(r.master->recargando) << c.weapon;
        EXPECT_EQ(w.Municion, c.after) << c.weapon;
        EXPECT_EQ(r.caja(c.box).CantidadMunicion, c.boxAfter) << c.weapon;
        // The box was picked second. Its slot is cleared only when it was emptied; otherwise it
        // stays carried with what is left.
        EXPECT_EQ(r.slots()[1], c.usedUp ? "" : c.box) << c.weapon;
        EXPECT_EQ(r.obj(c.box).activeSelf(), false) << c.weapon;
        EXPECT_EQ(r.inv->currentObj, &r.obj(c.weapon)) << c.weapon << ": still held";
    }
}

TEST_F(ArmaTest, TheReloadKeyActsOnlyWhileAimingBelowCapacityWithABox) {
    struct Case {
        const char* what;
        bool aiming;
        int bullets;
        bool box;
    } cases[] = {{"lowered", false, 3, true}, {"full", true, 6, true}, {"no box", true, 3, false}};
    // Each row breaks just one of the conditions: not aiming, no room (6 of 6), or no box to load
    // from.
    for (const Case& c : cases) {
        test::ArmasScene r;
        r.start();
        r.useKeyboard();
        r.pick("revolver");
        if (c.box) r.pick("caja1");
        r.key(Key::Digit1);
        r.get<ArmaDeFuego>("revolver").Municion = c.bullets;
        if (c.aiming) r.device.press(MouseButton::Right);
        r.seconds(0.4f);
        r.device.tap(Key::R);
        r.step(3);
        EXPECT_FALSE(r.master->recargando) << c.what;
        // Without a box the key press also leaves the bullet readout in place.
        if (c.aiming && !c.box) {
            EXPECT_EQ(r.info->text, "You have 3 remaining bullets");
        }
    }
}

TEST_F(ArmaTest, AHitMidReloadTransfersNothingAndLeavesTheWeaponAimedAndReady) {
    ArmaDeFuego& w = raise("revolver", {"caja1"});
    w.Municion = 2;
    rig.step(2);
    reload();
    rig.seconds(1);
    rig.master->Atacado("latigo", -1, 0);
    rig.step(2);
    EXPECT_FALSE(rig.master->recargando);
    EXPECT_TRUE(rig.saidLine("Interrumpio la recarga!"));
    EXPECT_EQ(w.Municion, 2);
    EXPECT_EQ(rig.caja("caja1").CantidadMunicion, 6);
    EXPECT_TRUE(w.apuntado);
    expectPose(w.diferencias().apuntado, "after the interruption");
    // About 4 s since the key press, by which time a full reload would have finished, so an
    // unchanged count shows it was really stopped.
    rig.seconds(3);
    EXPECT_EQ(w.Municion, 2) << "the stopped reload never completes";
    // Firing straight away shows that the interruption left no blocked state behind: 2 - 1 = 1.
    fire();
    rig.seconds(0.4f);
    EXPECT_EQ(w.Municion, 1);
}

TEST_F(ArmaTest, HandsEmptiedMidReloadEndItAndTheWeaponWorksAgain) {
    ArmaDeFuego& w = raise("revolver", {"caja1"});
    w.Municion = 2;
    reload();
    rig.seconds(1);
    rig.inv->ResetInv(); // a cutscene takes the hands
    rig.step(2);
    EXPECT_FALSE(rig.master->recargando);
    EXPECT_EQ(w.Municion, 2);
    EXPECT_EQ(rig.caja("caja1").CantidadMunicion, 6);
    EXPECT_FALSE(rig.ray->PuedeInteractuar) << "the control switches are left alone";
    rig.master->ActivarInteraccion(); // as the cutscene gives them back
    rig.key(Key::Digit1);
    // The right button has been down since raise, so selecting the weapon again is enough to bring
    // it up.
    rig.seconds(0.4f);
    reload();
    rig.seconds(4);
    // Only the second reload moved bullets: 2 + 4 = 6 in the weapon and 6 - 4 = 2 in the box.
    EXPECT_EQ(w.Municion, 6);
    EXPECT_EQ(rig.caja("caja1").CantidadMunicion, 2);
}

TEST_F(ArmaTest, AfterDeathTheWeaponNeitherLowersNorFires) {
    ArmaDeFuego& w = raise("revolver");
    rig.master->Muerto = true;
    // On a living player this release would lower the weapon and give the ray back; once dead,
    // neither may happen.
    rig.device.release(MouseButton::Right);
    rig.seconds(0.5f);
    EXPECT_FALSE(rig.ray->PuedeInteractuar) << "no ray under the death screen";
    rig.device.press(MouseButton::Right);
    fire();
    rig.seconds(0.4f);
    EXPECT_EQ(w.Municion, 6);
    // Dropping normally restores interaction, as the next test shows, so it is called here to
    // prove that death blocks that path too.
    w.Tirado();
    EXPECT_FALSE(rig.ray->PuedeInteractuar);
}

TEST_F(ArmaTest, DroppingARaisedWeaponGivesInteractionBack) {
    ArmaDeFuego& w = raise("revolver");
    // Sent by name through the object, not called on the weapon. No frame is stepped afterwards
    // and the aim button is still down, so the handler itself must lower the weapon and restore
    // the ray at once.
    rig.obj("revolver").SendMessage("Tirado");
    EXPECT_TRUE(rig.ray->PuedeInteractuar);
    EXPECT_FALSE(w.apuntado);
}

} // namespace
