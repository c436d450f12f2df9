// The hands: a reach rises to maxProgress and comes back, a held item keeps its hand, two
// busy hands are "hands full", a released target goes home only once its weight is 0, and the
// body's arms follow the targets.
#include "fixtures/game/items_scene.hpp"

#include "engine/anim/ik_rig.hpp"
#include "engine/anim/ik_solver.hpp"

#include <gtest/gtest.h>

namespace {

// Tests drive the hands through IKPlayer and read the outcome from the solver's weights and from
// the two target transforms. Mark is the object being reached for.
class IKPlayerTest : public ::testing::Test {
protected:
    test::ItemsScene rig;
    IKPlayer* ik = rig.ik;
    eng::IkRig* solver = nullptr;
    eng::GameObject& mark = rig.make("Mark");

    void SetUp() override {
        mark.transform().setPosition({0.3f, 1.2f, 0.6f});
        rig.start();
        // Taken only after the scene has started, then one step runs so that tests begin from an
        // updated pose.
        solver = ik->ik;
        rig.step();
    }
    eng::Transform& right() { return ik->RHandTarget->transform(); }
    eng::Transform& left() { return ik->LHandTarget->transform(); }
};

TEST_F(IKPlayerTest, AReachGoesOutAndComesBackToItsRestingPose) {
    // The resting position is kept in local space, because the target leaves its parent during the
    // reach and must return to the same place under it.
    const eng::Vec3 rest = right().localPosition();
    ik->NuevaInteraccion(mark.transform(), false);
    // State 1 is a hand on its way out, 2 a hand that holds, and 0 a hand let go. Detaching the
    // target keeps it at the mark while the body moves.
    EXPECT_EQ(ik->RHandState, 1);
    EXPECT_EQ(right().parent(), nullptr);
    EXPECT_TRUE(eng::math::approximately(right().position(), mark.transform().position()));
    EXPECT_FLOAT_EQ(solver->body.positionWeight, 1) << "the body is locked";
    EXPECT_FLOAT_EQ(solver->leftShoulder.positionWeight, 0.7f);
    // At 4 per second, 0.2 s gives 0.8 of the way, still short of maxProgress.
    rig.seconds(0.2f);
    EXPECT_GT(solver->rightHand.positionWeight, 0.6f);
    EXPECT_FLOAT_EQ(solver->rightHand.rotationWeight, 0) << "no rotation unless asked";
    rig.seconds(0.15f); // maxProgress 1 at 4 per second: done after 0.25 s
    EXPECT_EQ(ik->RHandState, 0);
    // State 0 only begins the return. The weight needs more time to fall, and only then does the
    // target go back under IKParent and the body unlock.
    rig.seconds(0.4f);
    EXPECT_LE(solver->rightHand.positionWeight, 0);
    EXPECT_EQ(right().parent(), &ik->IKParent->transform());
    EXPECT_TRUE(eng::math::approximately(right().localPosition(), rest));
    EXPECT_FLOAT_EQ(solver->body.positionWeight, 0) << "unlocked";
    EXPECT_FLOAT_EQ(solver->rightArmBendWeight, 0);
}

TEST_F(IKPlayerTest, WithAOneHandedItemHeldTheLeftHandReachesAndTheHandsAreFullMeanwhile) {
    rig.pick("b"); // the lamp
    // Selecting the slot, refreshing it and setting the pose are what put the right hand in state
    // 2, which leaves the left one free to reach.
    rig.inv->ActiveSlot = 1;
    rig.inv->ActualizarSlot();
    rig.inv->SetPose();
    rig.step();
    EXPECT_FALSE(ik->ManosOcupadas);
    ik->NuevaInteraccion(mark.transform(), true);
    EXPECT_EQ(ik->LHandState, 1);
    EXPECT_EQ(left().parent(), &mark.transform()) << "a lasting reach follows its object";
    // ManosOcupadas is worked out during the frame, so the new reach shows in it only after a
    // step.
    rig.step();
    EXPECT_TRUE(ik->ManosOcupadas);
    rig.seconds(0.4f);
    EXPECT_FALSE(ik->ManosOcupadas);
    EXPECT_EQ(ik->RHandState, 2) << "the lamp stays in the right hand";
}

TEST_F(IKPlayerTest, WithBothHandsHoldingAReachDoesNothing) {
    rig.pick("c"); // the rifle
    rig.inv->ActiveSlot = 1;
    rig.inv->ActualizarSlot();
    rig.inv->SetPose();
    rig.step();
    ASSERT_TRUE(ik->ManosOcupadas);
    // Cleared by hand so that a lock of the body would be noticed: a reach that started would set
    // it to 1 as in the first test.
    solver->body.positionWeight = 0;
    const eng::Vec3 before = right().position();
    ik->NuevaInteraccion(mark.transform(), false);
    EXPECT_EQ(ik->RHandState, 2);
    EXPECT_EQ(ik->LHandState, 2);
    EXPECT_FLOAT_EQ(solver->body.positionWeight, 0);
    EXPECT_TRUE(eng::math::approximately(right().position(), before));
}

TEST_F(IKPlayerTest, AReleasedHandGoesHomeOnlyOnceItsWeightIsZero) {
    const eng::Vec3 rest = right().localPosition();
    ik->RHandState = 2;
    // The target is moved off its resting place. Otherwise its return could not be told from never
    // having moved.
    right().setLocalPosition({0.1f, -0.1f, 0.3f});
    rig.seconds(0.3f);
    EXPECT_GE(solver->rightHand.positionWeight, 1);
    ik->RHandState = 0;
    // A few frames in, the weight is still falling. Moving the target home now would drag the hand
    // along with it, so it has to wait.
    rig.step(5);
    EXPECT_GT(solver->rightHand.positionWeight, 0);
    EXPECT_FALSE(eng::math::approximately(right().localPosition(), rest)) << "not yet";
    rig.seconds(0.3f);
    EXPECT_TRUE(eng::math::approximately(right().localPosition(), rest));
    // With both hands in state 2 the weight would normally rise. Here it stays at 0 or below,
    // though the hands still count as busy.
    ik->IKActivo = false;
    ik->RHandState = ik->LHandState = 2;
    rig.step();
    EXPECT_TRUE(ik->ManosOcupadas) << "counted even while the component does not drive";
    EXPECT_LE(solver->rightHand.positionWeight, 0);
}

// The greybox body's arms: at full weight each hand joint lies on its target (within reach of
// the shoulder), at rest it hangs where the body puts it.
TEST_F(IKPlayerTest, AtFullWeightTheBodysHandLiesOnItsTarget) {
    // derecha picks the side: true uses the right hand and its target, false the left.
    struct Case {
        bool derecha;
        eng::Vec3 at;
    };
    const Case cases[] = {
        {true, {0.3f, 1.1f, 0.4f}},    // ahead, below the shoulder
        {false, {-0.2f, 1.3f, 0.35f}}, // ahead, above it
        {true, {0.1f, 0.95f, 0.3f}},   // across the body
    };
    for (const Case& c : cases) {
        const char* name = c.derecha ? "RightHand" : "LeftHand";
        SCOPED_TRACE(eng::str(name, " at ", c.at.x, ", ", c.at.y, ", ", c.at.z));
        eng::Transform* hand = eng::ik::findDescendant(solver->transform(), name);
        ASSERT_NE(hand, nullptr) << "the body has no such joint";
        // The resting position is read afresh in each round, so the hand must be fully back before
        // the next case begins.
        const eng::Vec3 rest = hand->position();
        eng::Transform& target = c.derecha ? right() : left();
        // Without a parent the target stays at a fixed world position, whatever the body does
        // during the half second.
        target.setParent(nullptr);
        target.setPosition(c.at);
        (c.derecha ? ik->RHandState : ik->LHandState) = 2;
        rig.seconds(0.5f);
        // Guards the check below, which would pass without any IK if the target lay where the hand
        // already rests.
        EXPECT_GT(glm::distance(rest, c.at), 0.1f) << "the target is away from the rest pose";
        EXPECT_LT(glm::distance(hand->position(), c.at), 0.01f);
        (c.derecha ? ik->RHandState : ik->LHandState) = 0;
        rig.seconds(0.5f);
        EXPECT_LT(glm::distance(hand->position(), rest), 0.01f) << "back to the body's pose";
    }
}

} // namespace

namespace {

TEST(SpecialIKPosRot, FollowsTheBodyAndTurnsWithTheViewOnlyNearLevel) {
    test::PlayerScene rig;
    rig.start();
    rig.mouse->CamActive = false; // the pitch is set by hand
    eng::Transform& follower = rig.obj("specialIK").transform();
    eng::Transform& cam = rig.camObj->transform();
    struct Case {
        float pitch;
        bool follows;
    };
    // Pitches wrap at 360, so 345 is 15 degrees the other way and 300 is 60. The two within 15
    // degrees of level turn the follower, while 45 and 300 do not.
    for (Case c : {Case{10, true}, Case{345, true}, Case{45, false}, Case{300, false}}) {
        SCOPED_TRACE(c.pitch);
        // Starting from no rotation makes the angle measured below the turn of this step alone,
        // with nothing carried over from the previous pitch.
        follower.setRotation(eng::math::Identity);
        cam.setLocalEulerAngles({c.pitch, 0, 0});
        rig.step();
        // The position has to match in all four cases, including those where the view is ignored.
        EXPECT_LT(
            eng::math::distance(follower.position(), rig.obj("darive").transform().position()),
            1e-4f);
        const float turned = eng::math::angle(follower.rotation(), eng::math::Identity);
        // More than one degree counts as turned, which keeps rounding noise from passing as a
        // turn.
        EXPECT_EQ(turned > 1, c.follows) << turned;
    }
}

} // namespace
