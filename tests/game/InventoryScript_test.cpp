// The four slots: picking into the first free slot, the full-inventory refusal, cycling by
// wheel and number keys, dropping with compaction, the hand poses by kind tag, and the
// look-ups (ObjetoEspecifico, ObjetoTag) and ResetInv.
#include "fixtures/game/items_scene.hpp"

#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

#include <gtest/gtest.h>

using eng::Key;

namespace {

// Shares one item scene between the tests and turns input into whole steps: each helper sends a
// device event and then runs the frames needed for the inventory to react.
class InventoryTest : public ::testing::Test {
protected:
    test::ItemsScene rig;

    void SetUp() override {
        rig.start();
        rig.useKeyboard();
        rig.step(5);
    }
    // The time scale is global to the engine, so a test that stops time must not leave it at 0 for
    // the next one, even when it ends early on a failed assertion.
    void TearDown() override { eng::Time::setTimeScale(1); }
    void carry(std::initializer_list<const char*> ids) {
        for (const char* id : ids)
            rig.pick(id);
    }
    void wheel(int steps) {
        rig.device.scroll(float(steps));
        rig.step(2); // the wheel flag lasts one input frame
    }
    void key(Key k) {
        rig.device.tap(k);
        rig.step(2);
    }
    // ActiveSlot counts from 1 and uses 0 for empty hands, while Slot and puestoActual count from
    // 0. Slot 2 selected thus means Slot[1].
    int held() const { return rig.inv->ActiveSlot; }
};

TEST_F(InventoryTest, PickingFillsTheFirstFreeSlotHiddenAndKeepsTheHeldItem) {
    carry({"a", "b"});
    EXPECT_EQ(rig.slots(), (std::vector<std::string>{"a", "b", "", ""}));
    for (const char* id : {"a", "b"}) {
        ObjetoScript& it = rig.item(id);
        EXPECT_TRUE(it.EnInventario) << id;
        EXPECT_FALSE(it.gameObject().activeSelf()) << id;
        // A carried item hangs from the inventory point, with its collider off and its body
        // kinematic, so that physics cannot move it. The drop test checks that all of this is
        // undone.
        EXPECT_EQ(it.transform().parent(), &rig.inv->InvPoint->transform()) << id;
        EXPECT_FALSE(it.get<eng::Collider>()->enabled()) << id;
        EXPECT_TRUE(it.get<eng::Rigidbody>()->isKinematic) << id;
    }
    EXPECT_EQ(rig.item("b").puestoActual, 1);
    EXPECT_EQ(rig.item("b").tag(), "Lampara");
    key(Key::Digit1);
    // Item a is in the hands when c arrives, which separates storing an item from selecting it: c
    // goes to the third slot and stays hidden.
    carry({"c"});
    EXPECT_EQ(held(), 1) << "a pick-up never changes the held item";
    EXPECT_EQ(rig.inv->currentObj, &rig.obj("a"));
    EXPECT_FALSE(rig.obj("c").activeSelf());
}

TEST_F(InventoryTest, AFullInventoryRefusesWithItsLineAndKeepsTheCrosshair) {
    carry({"a", "b", "d", "e"});
    ASSERT_TRUE(rig.inv->InvLleno());
    // A recognisable sprite name is planted first, so the check below can tell whether the refusal
    // touched the crosshair.
    rig.crosshair->sprite.name = "crosshair/5";
    rig.step(3); // the ray reaches the item held still ahead
    EXPECT_EQ(rig.info->text, "you can't hold more things");
    EXPECT_EQ(rig.crosshair->sprite.name, "crosshair/5");
    rig.device.tap(eng::MouseButton::Left);
    rig.step(2);
    EXPECT_FALSE(rig.item("ante").EnInventario);
    // The refusal is expected to follow a change of language within two frames, with the player
    // still looking at the same item.
    rig.lang->LangIndex = 5;
    rig.step(2);
    EXPECT_EQ(rig.info->text, "Du kannst nichts mehr tragen");
}

TEST_F(InventoryTest, TheWheelCyclesOverOccupiedSlotsOnly) {
    struct Case {
        std::vector<const char*> items;
        int direction;
        std::vector<int> visits; // ActiveSlot after each step, from empty hands
    };
    // Going forward, empty hands are one stop of the cycle until the inventory is full: three
    // items give 1, 2, 3, 0, 1, but four give 1, 2, 3, 4, 1. Going backward, 0 is a stop in both
    // cases, as in 4, 3, 2, 1, 0, 4.
    const std::vector<Case> cases = {
        {{}, 1, {0, 0}},
        {{"a"}, 1, {1, 0, 1}},
        {{"a", "b", "d"}, 1, {1, 2, 3, 0, 1}},
        {{"a", "b", "d"}, -1, {3, 2, 1, 0, 3}},
        {{"a", "b", "d", "e"}, 1, {1, 2, 3, 4, 1}},
        {{"a", "b", "d", "e"}, -1, {4, 3, 2, 1, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.items.size() << " items, direction " << c.direction);
        // Each case must begin with empty hands and empty slots. The loop looks only at the first
        // slot, which is enough because the remaining items move down as one leaves; it ends when
        // nothing is left to move there.
        rig.inv->ResetInv();
        while (eng::GameObject* first = rig.inv->Slot[0])
            first->get<ObjetoScript>()->Consumir();
        // Carried items are inactive, so the ones used by the previous case have to be shown again
        // before they can be picked.
        for (const char* id : {"a", "b", "d", "e"})
            rig.obj(id).SetActive(true);
        for (const char* id : c.items)
            rig.pick(id);
        for (int expected : c.visits) {
            wheel(c.direction);
            EXPECT_EQ(held(), expected);
            // Zero has no slot behind it; subtracting 1 from it would index far outside the array
            // once converted to size_t.
            if (expected) {
                EXPECT_EQ(rig.inv->currentObj, rig.inv->Slot[size_t(expected - 1)]);
                EXPECT_TRUE(rig.inv->currentObj->activeSelf());
            }
        }
    }
}

TEST_F(InventoryTest, NumberKeysPickASlotAndAnEmptyOneEmptiesTheHands) {
    carry({"a", "b"});
    key(Key::Digit2);
    EXPECT_EQ(held(), 2);
    EXPECT_TRUE(rig.obj("b").activeSelf());
    EXPECT_FALSE(rig.obj("a").activeSelf());
    // Slot 4 is empty, so choosing it puts b away instead of leaving it in the hands.
    key(Key::Digit4);
    EXPECT_EQ(held(), 0);
    EXPECT_EQ(rig.inv->currentObj, nullptr);
    EXPECT_FALSE(rig.obj("b").activeSelf());
    rig.device.press(Key::Digit1);
    rig.device.press(Key::Digit2);
    rig.step(2);
    EXPECT_EQ(held(), 2) << "several keys in one frame: the highest wins";
    // With selection disabled the key is ignored altogether: slot 2 stays active, and the hands
    // are not emptied either.
    rig.inv->PuedeSortear = false;
    key(Key::Digit1);
    EXPECT_EQ(held(), 2) << "selection is switched off";
}

TEST_F(InventoryTest, DropLetsTheHeldItemFallAndCompactsTheRest) {
    carry({"a", "b", "d"});
    key(Key::Digit1);
    // The position is read while the item is still held, since the drop detaches it and lets it
    // start falling within the two frames of the key helper. That short fall is what the 0.2
    // tolerance below allows for.
    const eng::Vec3 hand = rig.obj("a").transform().position();
    key(Key::Q);
    EXPECT_EQ(held(), 0);
    // Dropping slot 0 shifts the others down by one, and each item's own puestoActual must follow:
    // b goes from 1 to 0 and d from 2 to 1. If the two disagreed, later selections and drops would
    // address the wrong slot.
    EXPECT_EQ(rig.slots(), (std::vector<std::string>{"b", "d", "", ""}));
    EXPECT_EQ(rig.item("b").puestoActual, 0);
    EXPECT_EQ(rig.item("d").puestoActual, 1);
    ObjetoScript& a = rig.item("a");
    EXPECT_FALSE(a.EnInventario);
    EXPECT_EQ(a.tag(), "Interactable");
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_TRUE(a.get<eng::Collider>()->enabled());
    EXPECT_FALSE(a.get<eng::Rigidbody>()->isKinematic);
    EXPECT_NEAR(eng::math::distance(a.transform().position(), hand), 0, 0.2f)
        << "it falls from where the hand held it";
    EXPECT_TRUE(rig.obj("a/shine").activeSelf()) << "the sparkle is back";
    rig.seconds(1);
    EXPECT_LT(a.transform().position().y, hand.y - 0.5f);

    key(Key::Q); // empty hands: nothing falls, the slots stay compacted
    EXPECT_EQ(rig.slots(), (std::vector<std::string>{"b", "d", "", ""}));
}

TEST_F(InventoryTest, HandsTakeThePoseOfTheHeldKind) {
    struct Case {
        const char* id;
        int right, left;
        bool full;
    };
    carry({"a", "b", "c"});
    for (Case c : {Case{"a", 2, 0, false}, Case{"b", 2, 0, false}, Case{"c", 2, 2, true}}) {
        SCOPED_TRACE(c.id);
        // The key is computed from the slot: c sits in slot 2, which gives Digit1 + 2, that is
        // Digit3. This relies on the digit keys having consecutive values.
        key(Key(int(Key::Digit1) + rig.item(c.id).puestoActual));
        EXPECT_EQ(rig.ik->RHandState, c.right);
        EXPECT_EQ(rig.ik->LHandState, c.left);
        EXPECT_EQ(rig.ik->ManosOcupadas, c.full);
        EXPECT_EQ(rig.ik->RHandTarget->transform().parent(), &rig.ik->IKParent->transform());
    }
    EXPECT_NEAR(rig.ik->RHandTarget->transform().localPosition().x, 0.226f, 1e-5f) << "rifle";
    key(Key::Digit2);
    EXPECT_NEAR(rig.ik->RHandTarget->transform().localPosition().y, -0.103f, 1e-5f) << "lamp";

    // The tag is changed while the lamp is in the hands, so pressing 1 is a fresh selection and
    // the pose has to be worked out from the new tag.
    rig.item("a").gameObject().setTag("Cosa");
    key(Key::Digit1);
    EXPECT_EQ(rig.ik->RHandState, 0) << "no pose for an unknown kind";
    EXPECT_EQ(rig.inv->currentObj, &rig.obj("a")) << "still held and shown";
    // ResetInv empties the hands and hides the item, and the right hand's state goes back to 0.
    rig.inv->ResetInv();
    EXPECT_EQ(held(), 0);
    EXPECT_EQ(rig.inv->currentObj, nullptr);
    EXPECT_EQ(rig.ik->RHandState, 0);
    EXPECT_FALSE(rig.obj("a").activeSelf());
}

TEST_F(InventoryTest, LookUpsByObjectAndByKind) {
    carry({"a", "d"});
    key(Key::Digit2);
    eng::GameObject* a = &rig.obj("a");
    eng::GameObject* d = &rig.obj("d");
    // The second argument asks whether the item must also be in the hands. Here d is held and a is
    // only carried, so a is found with false and not with true.
    EXPECT_EQ(rig.inv->ObjetoEspecifico(a, false), a) << "carried is enough";
    EXPECT_EQ(rig.inv->ObjetoEspecifico(a, true), nullptr) << "not held";
    EXPECT_EQ(rig.inv->ObjetoEspecifico(d, true), d);
    EXPECT_EQ(rig.inv->ObjetoEspecifico(&rig.obj("e"), false), nullptr);
    EXPECT_EQ(rig.inv->ObjetoEspecifico(nullptr, false), nullptr);
    // The search by kind covers held and merely carried items alike, d being the first sort and a
    // the second. A kind that nobody carries gives null.
    EXPECT_EQ(rig.inv->ObjetoTag("Piedra"), d);
    EXPECT_EQ(rig.inv->ObjetoTag("ObjetoNormal"), a);
    EXPECT_EQ(rig.inv->ObjetoTag("Revolver"), nullptr);
}

TEST_F(InventoryTest, ADropWhileTimeIsStoppedHappensAtOnceAndTheItemHangsUntilTimeRuns) {
    carry({"a"});
    key(Key::Digit1);
    eng::Time::setTimeScale(0); // the in-game screen is open
    key(Key::Q);
    EXPECT_EQ(held(), 0);
    EXPECT_FALSE(rig.item("a").EnInventario);
    const float y = rig.obj("a").transform().position().y;
    // These seconds pass with the time scale at 0, so frames run but the body must not move at
    // all.
    rig.seconds(0.5f);
    EXPECT_FLOAT_EQ(rig.obj("a").transform().position().y, y) << "hanging in the air";
    key(Key::Digit1);
    EXPECT_EQ(held(), 0) << "no selection while time is stopped";
    eng::Time::setTimeScale(1);
    rig.seconds(0.5f);
    // Half a second of free fall is over a metre, so asking for 0.3 leaves room for the first
    // frames and for an early landing.
    EXPECT_LT(rig.obj("a").transform().position().y, y - 0.3f);
}

} // namespace
