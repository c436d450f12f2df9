// Items: the pick-up through the ray with the hand's reach, the refusals, settling after a
// drop, the consume operations, the carried pose after a load and the rescue of items that
// fall out of the world.
#include "fixtures/game/items_scene.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

#include <gtest/gtest.h>

using eng::Key;

namespace {

class ObjetoTest : public ::testing::Test {
protected:
    test::ItemsScene rig;

    // Kept out of SetUp so that a test can move or retag items before the scene starts, as the
    // rescue test does.
    void begin() {
        rig.start();
        rig.useKeyboard();
        rig.step(5);
    }
    void click() {
        rig.device.tap(eng::MouseButton::Left);
        rig.step(2);
    }
    void key(Key k) {
        rig.device.tap(k);
        rig.step(2);
    }
};

TEST_F(ObjetoTest, ClickingPicksUpWithTheRightHandReachingAndTheRaySlowedOff) {
    begin();
    EXPECT_EQ(rig.info->text, "Press <sprite=0> to pick up");
    EXPECT_EQ(rig.crosshair->sprite.name, "crosshair/2");
    // Read before the click, because the reach divides baseSpeed by three and must later restore
    // exactly this value.
    const float speed = rig.move->baseSpeed;
    click();
    EXPECT_EQ(rig.slots()[0], "ante");
    EXPECT_FALSE(rig.obj("ante").activeSelf());
    EXPECT_EQ(rig.info->text, "");
    EXPECT_EQ(rig.ik->RHandState, 1) << "the hand reaches for where the item was";
    EXPECT_FALSE(rig.ray->PuedeInteractuar);
    EXPECT_FALSE(rig.move->canRun);
    EXPECT_FLOAT_EQ(rig.move->baseSpeed, speed / 3);
    // At that speed the hand needs 1/4 s out and 1/4 s back, 0.5 s in all, so 0.6 s covers the
    // whole reach.
    rig.seconds(0.6f); // a reach to maxProgress 1 at handsSpeed 4 and back
    EXPECT_EQ(rig.ik->RHandState, 0);
    // The ray, running and walking speed are checked a little after the hand is at rest, since
    // they are handed back once the reach has ended.
    rig.step(2);
    EXPECT_TRUE(rig.ray->PuedeInteractuar);
    EXPECT_TRUE(rig.move->canRun);
    EXPECT_FLOAT_EQ(rig.move->baseSpeed, speed);
}

TEST_F(ObjetoTest, FullHandsAndUnpickableItemsRefuse) {
    begin();
    rig.pick("c"); // the rifle takes both hands
    key(Key::Digit1);
    ASSERT_TRUE(rig.ik->ManosOcupadas);
    // A sprite planted by hand: with full hands the refusal writes its text but leaves the
    // crosshair as it finds it.
    rig.crosshair->sprite.name = "crosshair/5";
    rig.step(2);
    EXPECT_EQ(rig.info->text, "You've got your hands full");
    EXPECT_EQ(rig.crosshair->sprite.name, "crosshair/5");
    click();
    EXPECT_FALSE(rig.item("ante").EnInventario);
    rig.lang->LangIndex = 8;
    rig.step(2);
    EXPECT_EQ(rig.info->text, "両手がふさがっている");

    // The hands are emptied first, so the item's own flag is the only reason left to refuse. This
    // refusal clears the text and resets the crosshair.
    rig.inv->ResetInv();
    rig.item("ante").PuedeSerRecogido = false;
    rig.step(2);
    EXPECT_EQ(rig.info->text, "");
    EXPECT_EQ(rig.crosshair->sprite.name, "crosshair/0");
}

TEST_F(ObjetoTest, ADroppedItemSettlesAfterTwoToThreeSeconds) {
    begin();
    rig.pick("a");
    key(Key::Digit1);
    key(Key::Q);
    auto& body = *rig.obj("a").get<eng::Rigidbody>();
    rig.seconds(1.9f);
    EXPECT_FALSE(body.isKinematic) << "the first test comes after 2 s at the earliest";
    // The two waits add up to 4.7 s, beyond the latest second test at 3 + 1.5 = 4.5 s.
    rig.seconds(2.8f); // at most 3 s, then every 1 to 1.5 s once it lies still
    EXPECT_TRUE(body.isKinematic);
    EXPECT_NEAR(rig.obj("a").transform().position().y, 0.15f, 0.05f) << "on the floor";
}

// Covers three ways an item leaves the inventory: from a background slot, from the hand, and from
// the hand while staying active in the world. Each step starts from the slots the previous one
// left.
TEST_F(ObjetoTest, ConsumingTheHeldOrABackgroundItem) {
    begin();
    for (const char* id : {"a", "b", "d"})
        rig.pick(id);
    key(Key::Digit3); // hold "d"
    // Slots a, b, d become b, d. The held "d" moves from index 2 to 1, so puestoActual, counted
    // from 0, is 1, while ActiveSlot, counted from 1 with 0 for empty hands, goes from 3 to 2.
    rig.item("a").ConsumirObjetoFondo();
    EXPECT_EQ(rig.slots(), (std::vector<std::string>{"b", "d", "", ""}));
    EXPECT_EQ(rig.inv->ActiveSlot, 2) << "the held item is found again after the compaction";
    EXPECT_EQ(rig.item("d").puestoActual, 1);
    EXPECT_EQ(rig.inv->currentObj, &rig.obj("d"));
    EXPECT_FALSE(rig.obj("a").activeSelf());
    EXPECT_EQ(rig.obj("a").tag(), "Interactable");
    EXPECT_FALSE(rig.item("a").EnInventario);

    rig.item("d").Consumir();
    EXPECT_EQ(rig.inv->ActiveSlot, 0);
    EXPECT_EQ(rig.inv->currentObj, nullptr);
    EXPECT_EQ(rig.slots(), (std::vector<std::string>{"b", "", "", ""}));
    EXPECT_FALSE(rig.obj("d").activeSelf());
    EXPECT_EQ(rig.ik->RHandState, 0);

    // "b" has to be in the hand first, as it is the only item still carried.
    key(Key::Digit1);
    rig.item("b").ConsumirNoDesactivar(); // as a thrown stone leaves the hand
    EXPECT_TRUE(rig.obj("b").activeSelf()) << "left in the world as a loose body";
    EXPECT_EQ(rig.obj("b").transform().parent(), nullptr);
    EXPECT_FALSE(rig.obj("b").get<eng::Rigidbody>()->isKinematic);

    rig.item("e").Consumir(); // lying in the world: ignored
    EXPECT_TRUE(rig.obj("e").activeSelf());
}

TEST(ObjetoLoad, ACarriedItemFoundInTheWorldGoesBackUnderInvPoint) {
    test::ItemsScene rig;
    // As a restored save leaves it: carried in slot 0, yet lying where it was saved.
    ObjetoScript& a = rig.item("a");
    // The item's flag, its slot number and the inventory's Slot entry must all agree, so the three
    // are set together before start().
    a.EnInventario = true;
    a.puestoActual = 0;
    rig.inv->Slot = {&rig.obj("a"), nullptr, nullptr, nullptr};
    rig.start();
    EXPECT_EQ(a.transform().parent(), &rig.inv->InvPoint->transform());
    EXPECT_TRUE(eng::math::approximately(a.transform().localPosition(), a.NewObjPos));
    EXPECT_EQ(a.tag(), "ObjetoNormal");
    EXPECT_FALSE(a.get<eng::Collider>()->enabled());
    EXPECT_TRUE(a.get<eng::Rigidbody>()->isKinematic);
    rig.inv->ResetInv(); // the load sequence's empty hands
    rig.useKeyboard();
    rig.device.tap(Key::Digit1);
    rig.step(2);
    EXPECT_EQ(rig.inv->currentObj, &rig.obj("a"));
    EXPECT_EQ(a.transform().parent(), &rig.inv->InvPoint->transform()) << "shown in the hand";
}

TEST_F(ObjetoTest, ItemsThatFallOutOfTheWorldAreRescuedButCarriedOnesAreNot) {
    // The log is muted while the items are rescued, and the old sink is put back before the checks
    // so that later tests log as usual.
    auto old = eng::Log::setSink(nullptr);
    rig.obj("e").transform().setPosition({5, -24, 5}); // fell through the ground
    rig.obj("d").setTag("Piedra");                     // carried kind: never moved
    rig.obj("d").transform().setPosition({-5, -24, 5});
    begin();
    // Time for the rescue to happen and for the item to stay near the height it was put at.
    rig.seconds(0.5f);
    eng::Log::setSink(old);
    EXPECT_NEAR(rig.obj("e").transform().position().y, 1.f, 0.3f) << "a metre above the floor";
    EXPECT_NEAR(rig.obj("e").transform().position().x, 5.f, 0.01f);
    // Still below its starting height: it was not lifted, even though it lies as deep as "e".
    EXPECT_LT(rig.obj("d").transform().position().y, -24.f);
}

// Guards the save format from both sides: each listed field must exist and be marked as saved, and
// the total must match, so a newly saved field fails here until it is listed.
TEST(ObjetoSave, TheSaveFileKeepsTheSlotsAndEachItemsCarriedState) {
    struct Case {
        const eng::ClassInfo* info;
        std::vector<const char*> saved;
    };
    for (const Case& c : {Case{eng::Registry::find("InventoryScript"), {"Slot"}},
                          Case{eng::Registry::find("ObjetoScript"),
                               {"PuedeSerRecogido", "EnInventario", "puestoActual"}}}) {
        // Stops before the pointer is used, as a class name missing from the registry would leave
        // nothing to inspect.
        ASSERT_NE(c.info, nullptr);
        SCOPED_TRACE(c.info->name);
        for (const char* name : c.saved)
            EXPECT_TRUE(c.info->field(name) && c.info->field(name)->saved()) << name;
        size_t saved = 0;
        for (const eng::FieldInfo& f : c.info->fields)
            saved += f.saved();
        EXPECT_EQ(saved, c.saved.size());
    }
}

} // namespace
