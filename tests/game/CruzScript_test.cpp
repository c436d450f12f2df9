// The cross: a remark on each equip until it is learned; then the ray toward the creature
// picks exorcism or self-blessing, the blessing is capped, the cross breaks 2 s after the use
// and is gone 10 s later; the drop, the missing item component, death, a cursor screen and
// hands emptied before or after the effect.
#include "fixtures/game/armas_scene.hpp"

#include "Enemy/EnemyScript.hpp"
#include "Objetos e Inventario/CruzScript.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

using eng::Key;

namespace {

// Plays the cross in an ArmasScene and reads the outcome from the player's state, the ray, the
// hint text, the dialog and the inventory slots. A test sets whether the cross is learned, puts it
// in the hands, taps the left button and then advances by frames or seconds to a moment just
// before or after an expected change. Tests that compare several starting states build a new scene
// for each, because one use consumes the cross.
class CruzTest : public ::testing::Test {
protected:
    test::ArmasScene rig{"objetos"};

    // The flag goes in before the equip because the equip acts on it: unlearned brings a remark
    // and leaves the ray on, learned switches the ray off.
    void begin(bool learned) {
        rig.master->sabeUsarCruz = learned;
        rig.startHolding("cruz");
    }
    // Two frames let the use begin but stay far short of the effect, which comes half a second
    // later.
    void click() {
        rig.device.tap(eng::MouseButton::Left);
        rig.step(2);
    }
    EnemyScript& creature() { return rig.get<EnemyScript>("ulbrenteza"); }
    eng::GameObject& piece(const char* id) { return rig.obj(std::string("cruz/") + id); }
};

TEST_F(CruzTest, BeforeItIsLearnedEachEquipBringsARemarkAndTheRayStaysOn) {
    begin(false);
    const std::vector<std::string> remarks = {
        "This cross has a very strange energy...",
        "There's something special and rare about this cross...",
        "I can feel something strange coming from this cross...",
        "What could this cross be used for? It's quite strange.",
        "Will this cross serve any purpose? It has a strange energy."};
    for (int equip = 0; equip < 2; ++equip) {
        const std::string said = rig.dialog->sentencia;
        // Any of the five remarks passes, and a substring is enough.
        EXPECT_TRUE(std::any_of(remarks.begin(), remarks.end(), [&](const std::string& r) {
            return said.find(r) != std::string::npos;
        })) << said;
        EXPECT_TRUE(rig.ray->PuedeInteractuar);
        // Emptied so that the next round cannot pass on the remark left from this one.
        rig.dialog->LimpiarDialogo();
        rig.key(Key::Digit4); // an empty slot: put away
        // The last round also ends with the cross in hand, which the click after the loop needs.
        rig.key(Key::Digit1); // and out again
    }
    creature().puedeSerExorcisado = true; // set only now: the unlearned cross must not use it
    click();
    EXPECT_TRUE(creature().puedeSerExorcisado) << "no exorcism";
    EXPECT_EQ(rig.master->tiempoBendicion, 0);
}

TEST_F(CruzTest, AimedAtTheCreatureItOffersTheExorcismOnlyWhileItCanBeExorcised) {
    begin(true);
    EXPECT_FALSE(rig.ray->PuedeInteractuar) << "the cross takes the action button";
    rig.step(2);
    EXPECT_EQ(rig.info->text, "Press <sprite=0> to use the cross on yourself");
    EXPECT_EQ(rig.crosshair->sprite.name, "crosshair/1");
    // The aim does not change between the two hints; this flag alone moves the offer from the
    // player to the creature.
    creature().puedeSerExorcisado = true;
    rig.step(2);
    EXPECT_EQ(rig.info->text, "Press <sprite=0> to use the cross on Ulbrenteza");
    click();
    rig.seconds(0.6f);
    EXPECT_FALSE(creature().puedeSerExorcisado) << "the exorcism took hold";
    // A use that goes to the creature gives the player no blessing.
    EXPECT_EQ(rig.master->tiempoBendicion, 0);
}

TEST_F(CruzTest, ABlessingAddsSixToSevenMinutesCappedAt420) {
    for (float before : {0.f, 100.f}) {
        test::ArmasScene r{"objetos"};
        r.master->sabeUsarCruz = true;
        r.master->tiempoBendicion = before;
        r.startHolding("cruz");
        r.device.tap(eng::MouseButton::Left);
        r.seconds(0.6f);
        if (before == 0) {
            // The blessing adds 360 to 420 s; the bound of 355 leaves room for the countdown that
            // runs after it.
            EXPECT_GE(r.master->tiempoBendicion, 355.f);
            EXPECT_LE(r.master->tiempoBendicion, 420.f);
        } else {
            // Even the smallest blessing passes the cap, 100 + 360 = 460, so the result is 420
            // whatever amount was added, less the moments counted down.
            EXPECT_NEAR(r.master->tiempoBendicion, 420.f, 0.5f) << "counted down since";
        }
    }
}

TEST_F(CruzTest, TheCrossBreaksTwoSecondsAfterTheUseAndIsGoneTenSecondsLater) {
    begin(true);
    click();
    EXPECT_TRUE(rig.crosshair->enabled()) << "the normal crosshair stays during the use";
    EXPECT_EQ(rig.crosshair->sprite.name, "crosshair/0");
    rig.seconds(2.3f); // half a second raising the hand, then 2 s
    EXPECT_TRUE(rig.item("cruz").EnInventario) << "still whole";
    // Now about 2.7 s after the click, past the break at 2.5 s.
    rig.seconds(0.4f);
    ObjetoScript& cross = rig.item("cruz");
    EXPECT_FALSE(cross.EnInventario);
    EXPECT_EQ(rig.slots()[0], "");
    EXPECT_FALSE(cross.PuedeSerRecogido);
    EXPECT_TRUE(rig.obj("cruz").activeSelf()) << "broken on the ground";
    EXPECT_TRUE(rig.ray->PuedeInteractuar);
    // Broken means that both pieces leave the cross, collide and are moved by physics.
    for (const char* id : {"vertical", "horizontal"}) {
        EXPECT_EQ(piece(id).transform().parent(), nullptr) << id;
        EXPECT_TRUE(piece(id).get<eng::Collider>()->enabled()) << id;
        EXPECT_FALSE(piece(id).get<eng::Rigidbody>()->isKinematic) << id;
    }
    // About 12.2 s after the click, just short of the 12.5 s at which the cross goes; the next 0.7
    // s crosses that point.
    rig.seconds(9.5f);
    EXPECT_TRUE(rig.obj("cruz").activeSelf());
    EXPECT_FALSE(cross.PuedeSerRecogido) << "unpickable all 10 s";
    rig.seconds(0.7f);
    EXPECT_FALSE(rig.obj("cruz").activeSelf());
    EXPECT_TRUE(cross.PuedeSerRecogido);
    // The object is switched off but put together again: the pieces hang under it with their
    // colliders off.
    for (const char* id : {"vertical", "horizontal"}) {
        EXPECT_EQ(piece(id).transform().parent(), &rig.obj("cruz").transform()) << id;
        EXPECT_FALSE(piece(id).get<eng::Collider>()->enabled()) << id;
    }
}

TEST_F(CruzTest, DroppingTheLearnedCrossGivesTheRayBack) {
    begin(true);
    ASSERT_FALSE(rig.ray->PuedeInteractuar);
    rig.key(Key::Q);
    EXPECT_TRUE(rig.ray->PuedeInteractuar);
}

TEST_F(CruzTest, WithoutAnItemComponentItLogsAndStaysInert) {
    // The bare object gets a CruzScript and no item component, beside the scene's complete cross.
    eng::GameObject& bare = rig.make("CruzSuelta");
    CruzScript& cross = rig.add<CruzScript>(bare);
    begin(true);
    EXPECT_TRUE(rig.saidLine("La cruz no encontro objScript"));
    EXPECT_FALSE(cross.enabled());
}

TEST_F(CruzTest, DeadOrWithACursorNothingIsOfferedOrUsed) {
    for (bool dead : {true, false}) {
        test::ArmasScene r{"objetos"};
        r.master->sabeUsarCruz = true;
        r.startHolding("cruz");
        // Clears the hint from the equip, so text found later must have been written while dead or
        // with the cursor out.
        r.info->text.clear();
        (dead ? r.master->Muerto : r.master->usandoCursor) = true;
        r.step(2);
        EXPECT_EQ(r.info->text, "") << dead;
        r.device.tap(eng::MouseButton::Left);
        // A cross in use would have left the inventory after 2.5 s, so finding it there after 3 s
        // shows that no use began.
        r.seconds(3);
        EXPECT_TRUE(r.item("cruz").EnInventario) << dead;
        EXPECT_EQ(r.master->tiempoBendicion, 0) << dead;
    }
}

TEST_F(CruzTest, HandsEmptiedBeforeTheEffectKeepTheCrossAfterItUseItUp) {
    struct Case {
        float cutAt;
        bool kept;
    } cases[] = {{0.2f, true}, {1.f, false}};
    for (const Case& c : cases) {
        test::ArmasScene r{"objetos"};
        r.master->sabeUsarCruz = true;
        r.startHolding("cruz");
        r.device.tap(eng::MouseButton::Left);
        r.seconds(c.cutAt);
        r.inv->ResetInv();
        r.step(2);
        const float blessing = r.master->tiempoBendicion;
        EXPECT_EQ(blessing > 0, !c.kept) << c.cutAt;
        EXPECT_EQ(r.slots()[0], c.kept ? "cruz" : "") << c.cutAt;
        r.seconds(12);
        // In the kept case blessing is 0, so this also demands that the interrupted use never
        // takes effect later.
        EXPECT_LE(r.master->tiempoBendicion, blessing) << c.cutAt << ": no second effect";
        if (!c.kept) continue;
        // Interaction is switched on again by hand before the kept cross is equipped for a second
        // try.
        r.master->ActivarInteraccion();
        r.key(Key::Digit1);
        r.device.tap(eng::MouseButton::Left);
        r.seconds(0.6f);
        EXPECT_GT(r.master->tiempoBendicion, 0) << "still usable";
    }
}

} // namespace
