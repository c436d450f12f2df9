// The painkillers: when the bottle offers healing, the sequence and its heal, the hit that
// interrupts it, and the bottle after death, on a second press and when the hands are emptied
// mid-sequence.
#include "fixtures/game/armas_scene.hpp"

#include "Objetos e Inventario/AnalgesicosScript.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

using eng::Key;

namespace {

// Fixture for the tests that follow one bottle through a single scene. The table-driven tests
// build a fresh scene for each row instead, since health, slots and a used-up bottle would carry
// over.
class AnalgesicosTest : public ::testing::Test {
protected:
    test::ArmasScene rig{"objetos"};

    // Health is set before the bottle is taken in the hands, and the two steps let the bottle run
    // with that value before a test clicks.
    void begin(int health) {
        rig.master->Salud = health;
        rig.startHolding("analgesicos");
        rig.step(2);
    }
    // The two steps let the tap be read and acted on before the caller looks at the result.
    void click() {
        rig.device.tap(eng::MouseButton::Left);
        rig.step(2);
    }
    AnalgesicosScript& bottle() { return rig.get<AnalgesicosScript>("analgesicos"); }
    /// Lid and pills under the bottle at their first poses, the pills asleep.
    void expectWhole(const std::string& what) {
        // Positions are compared with the start poses the bottle itself keeps, so moving the lid
        // or pills in the scene needs no change here.
        AnalgesicosScript& b = bottle();
        EXPECT_EQ(b.Tapa->transform().parent(), &b.transform()) << what;
        EXPECT_TRUE(eng::math::approximately(b.Tapa->transform().localPosition(), b.TapaStartPos))
            << what;
        for (size_t i = 0; i < b.Pildoras.size(); ++i) {
            eng::GameObject& p = *b.Pildoras[i];
            EXPECT_EQ(p.transform().parent(), &b.transform()) << what;
            EXPECT_TRUE(
                eng::math::approximately(p.transform().localPosition(), b.PildorasStartPos[i]))
                << what;
            // Asleep means collider off and body kinematic, so physics neither moves a pill nor
            // lets it collide while it sits in the bottle.
            EXPECT_FALSE(p.get<eng::Collider>()->enabled()) << what;
            EXPECT_TRUE(p.get<eng::Rigidbody>()->isKinematic) << what;
        }
    }
};

TEST_F(AnalgesicosTest, TheBottleOffersHealingOnlyWhenHurtWithTimeRunningAndNoCursor) {
    struct Case {
        const char* what;
        int health;
        bool cursor, paused, offered;
    } cases[] = {{"full health", 5, false, false, false},
                 {"hurt", 4, false, false, true},
                 {"a cursor screen", 2, true, false, false},
                 {"paused", 2, false, true, false}};
    for (const Case& c : cases) {
        test::ArmasScene r{"objetos"};
        r.master->usandoCursor = c.cursor;
        r.startHolding("analgesicos"); // held at full health
        // Time is stopped only once the bottle is in the hands, so the pause is tested on a held
        // bottle.
        if (c.paused) eng::Time::setTimeScale(0);
        r.master->Salud = c.health;
        r.info->text.clear();
        r.step(3);
        // The offer shows as the interaction ray being switched off: a bottle that can heal takes
        // the ray away, and one that cannot leaves it on.
        EXPECT_EQ(!r.ray->PuedeInteractuar, c.offered) << c.what;
        EXPECT_EQ(r.info->text, c.offered ? "Press <sprite=0> to heal yourself" : "") << c.what;
        if (c.offered) {
            EXPECT_EQ(r.crosshair->sprite.name, "crosshair/4");
        }
        // The time scale is global and outlives the scene, so it is restored before the continue;
        // otherwise the paused row would freeze the tests after it.
        eng::Time::setTimeScale(1);
        if (!c.offered) continue;
        r.key(Key::Digit4); // an empty slot: put away, and the ray comes back
        EXPECT_TRUE(r.ray->PuedeInteractuar) << c.what;
    }
}

TEST_F(AnalgesicosTest, TheSequenceHealsTwoUpToTheCapAndUsesTheBottleUp) {
    struct Case {
        // Healing adds 2 with a cap of 5: 4 + 2 stops at 5, while 1 + 2 gives 3.
        int before, after;
    } cases[] = {{4, 5}, {1, 3}};
    for (const Case& c : cases) {
        test::ArmasScene r{"objetos"};
        r.master->Salud = c.before;
        r.startHolding("analgesicos");
        r.step(2);
        r.device.tap(eng::MouseButton::Left);
        r.seconds(1);
        EXPECT_TRUE(r.master->curando) << c.before;
        EXPECT_EQ(r.ik->LHandState, 2) << "the left hand holds";
        // One second in, health is unchanged: the heal comes later in the sequence, not on the
        // click.
        EXPECT_EQ(r.master->Salud, c.before);
        // Together with the first second this makes 5.5 s, just past the length of the sequence.
        // After it the slot is empty, the bottle inactive and the ray back on.
        r.seconds(4.5f);
        EXPECT_FALSE(r.master->curando) << c.before;
        EXPECT_EQ(r.master->Salud, c.after) << c.before;
        EXPECT_EQ(r.slots()[0], "") << c.before;
        EXPECT_FALSE(r.obj("analgesicos").activeSelf()) << c.before;
        EXPECT_TRUE(r.ray->PuedeInteractuar) << c.before;
        EXPECT_EQ(r.inv->ActiveSlot, 0) << c.before;
    }
}

TEST_F(AnalgesicosTest, AHitMidTwistPutsEverythingBackAndHealsNothing) {
    begin(3);
    click();
    rig.seconds(1.6f); // among the twists
    ASSERT_TRUE(rig.master->curando);
    // This hit costs one point, 3 to 2, and must also cancel the sequence within the next two
    // steps.
    rig.master->Atacado("latigo", -1, 0);
    rig.step(2);
    EXPECT_FALSE(rig.master->curando);
    EXPECT_EQ(rig.ik->LHandState, 0);
    EXPECT_TRUE(eng::math::approximately(rig.ik->RHandTarget->transform().localPosition(),
                                         {0.25f, -0.17f, 0.28f}));
    expectWhole("after the hit");
    // By now about 6.6 s have passed since the click, more than a full sequence, so a heal that
    // was still pending would show up in the health below.
    rig.seconds(5);
    EXPECT_EQ(rig.master->Salud, 2) << "the hit only";
    EXPECT_EQ(rig.inv->currentObj, &rig.obj("analgesicos")) << "still held, still full";
}

TEST_F(AnalgesicosTest, ASecondPressMidSequenceStartsNothing) {
    begin(3);
    click();
    rig.seconds(0.5f);
    // Cleared just before the second click, so any prompt offered during the sequence would be
    // seen.
    rig.info->text.clear();
    click();
    rig.step(2);
    EXPECT_EQ(rig.info->text, "") << "nothing offered while healing";
    EXPECT_FALSE(rig.crosshair->enabled());
    // Enough for the sequence begun by the first click to finish: 3 + 2 = 5.
    rig.seconds(5.5f);
    EXPECT_EQ(rig.master->Salud, 5);
    EXPECT_FALSE(rig.master->curando);
}

TEST_F(AnalgesicosTest, DeadMidSequenceTheBottleNeitherHealsNorGivesTheRayBack) {
    begin(3);
    click();
    rig.seconds(1);
    // The flag is set directly, without a hit, so it is death alone that stops the heal. The 5 s
    // that follow run past the sequence's usual end.
    rig.master->Muerto = true;
    rig.seconds(5);
    EXPECT_EQ(rig.master->Salud, 3);
    EXPECT_FALSE(rig.ray->PuedeInteractuar);
}

TEST_F(AnalgesicosTest, HandsEmptiedMidSequenceUndoItAndLeaveTheControlSwitches) {
    begin(3);
    click();
    rig.seconds(3.2f); // past the lid, among the pills
    // ResetInv empties the hands but not the slots, so the bottle must still be in the first slot
    // afterwards.
    rig.inv->ResetInv();
    rig.step(2);
    EXPECT_FALSE(rig.master->curando);
    expectWhole("after the hands were emptied");
    EXPECT_EQ(rig.slots()[0], "analgesicos");
    EXPECT_FALSE(rig.ray->PuedeInteractuar) << "left to whoever took the hands";
    // Runs past the point where the cancelled sequence would have healed, so health staying at 3
    // shows that nothing was left running.
    rig.seconds(3);
    EXPECT_EQ(rig.master->Salud, 3);
    // The cancelled sequence left interaction off, so the test switches it back on itself before
    // taking the bottle out again and healing 3 + 2 = 5.
    rig.master->ActivarInteraccion();
    rig.key(Key::Digit1);
    rig.step(2);
    click();
    rig.seconds(5.5f); // about 5.3 s in all
    EXPECT_EQ(rig.master->Salud, 5) << "the bottle still works";
}

} // namespace
