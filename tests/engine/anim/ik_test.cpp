/*
 * Tests inverse kinematics on a small hand-built body: first the bare two-bone solver, then the
 * IkRig and HeadLookAt components that work on the body during a frame. The solver tests call it
 * directly and reset the arm themselves. The component tests set targets and weights, step a frame
 * and measure where the joints ended up. They also change weights between frames, relying on every
 * solve starting from the unsolved pose and not from the last result.
 */
#include "anim_fixture.hpp"
#include "engine/anim/head_look_at.hpp"
#include "engine/anim/ik_rig.hpp"
#include "engine/anim/ik_solver.hpp"

namespace {

using eng::Vec3;

// A greybox body facing +Z with its arms out along X (T pose): shoulders at height 1.5,
// upper arm and forearm 0.3 each.
struct Body {
    // In the paired arrays index 0 is the left side and 1 the right.
    eng::GameObject *root, *spine, *head, *hand[2], *upper[2], *fore[2];
    eng::Transform* target; // what the tests reach or look for
    explicit Body(animtest::World& w) {
        // Has no parent, so its local and world positions are the same and tests can set it in
        // world coordinates.
        target = &w.object("target").transform();
        root = &w.object("Body");
        spine = &w.object("Spine", root);
        spine->transform().setLocalPosition({0, 1, 0});
        head = &w.object("Head", spine);
        head->transform().setLocalPosition({0, 0.6f, 0});
        const char* side[2] = {"Left", "Right"};
        for (int s = 0; s < 2; ++s) {
            // Mirrors the offsets. Along x the right arm has its upper arm at 0.3, its forearm at
            // 0.6 and its hand at 0.9, all at height 1.5.
            float x = s == 0 ? -1.f : 1.f;
            auto& shoulder = w.object(std::string(side[s]) + "Shoulder", spine);
            shoulder.transform().setLocalPosition({0.2f * x, 0.5f, 0});
            upper[s] = &w.object(std::string(side[s]) + "UpperArm", &shoulder);
            upper[s]->transform().setLocalPosition({0.1f * x, 0, 0});
            fore[s] = &w.object(std::string(side[s]) + "Forearm", upper[s]);
            fore[s]->transform().setLocalPosition({0.3f * x, 0, 0});
            hand[s] = &w.object(std::string(side[s]) + "Hand", fore[s]);
            hand[s]->transform().setLocalPosition({0.3f * x, 0, 0});
        }
    }
    Vec3 pos(eng::GameObject* g) const { return g->transform().position(); }
    /// Solves the right arm toward `goal`, from the T pose unless `fromCurrentPose`.
    void reachRight(const Vec3& goal, const Vec3& hint, bool fromCurrentPose = false) {
        // The solver starts from whatever pose it finds, so the two joints are straightened first
        // to make one goal independent of the last. Only rotations need this, as the offsets that
        // set the bone lengths are left alone.
        if (!fromCurrentPose) {
            upper[1]->transform().setLocalRotation(eng::math::Identity);
            fore[1]->transform().setLocalRotation(eng::math::Identity);
        }
        eng::ik::solveTwoBone(upper[1]->transform(), fore[1]->transform(), hand[1]->transform(),
                              goal, hint);
    }
};

float dist(const Vec3& a, const Vec3& b) {
    return eng::math::distance(a, b);
}

} // namespace

TEST(TwoBoneSolver, ReachesWhatIsInReachAndKeepsBoneLengths) {
    animtest::World w;
    Body b(w);
    Vec3 down(0, -1, 0);
    // The right arm starts at (0.3, 1.5, 0) and reaches 0.6. These goals lie between about 0.41
    // and 0.5 away, so an exact hit is possible for all of them.
    for (Vec3 goal : {Vec3(0.7f, 1.5f, 0.2f), Vec3(0.5f, 1.2f, 0.3f), Vec3(0.3f, 1.5f, 0.5f),
                      Vec3(0.8f, 1.5f, 0), /* on the straight arm's own line */
                      Vec3(0.3f, 1.9f, 0.1f)}) {
        SCOPED_TRACE(eng::math::toString(goal));
        b.reachRight(goal, down);
        EXPECT_LT(dist(b.pos(b.hand[1]), goal), 1e-3f);
        // Guards against a solver that gets to the goal by stretching or moving the joints.
        EXPECT_NEAR(dist(b.pos(b.upper[1]), b.pos(b.fore[1])), 0.3f, 1e-4);
        EXPECT_NEAR(dist(b.pos(b.fore[1]), b.pos(b.hand[1])), 0.3f, 1e-4);
    }
    // Out of reach, from the bent pose of the last case: the arm points straight at it.
    b.reachRight(Vec3(0.3f, 1.5f, 2), down, true);
    // The goal is 2 away and the arm is 0.6 long, so it must be fully extended and aimed along +Z,
    // with no attempt to reach.
    EXPECT_NEAR(dist(b.pos(b.upper[1]), b.pos(b.hand[1])), 0.6f, 1e-3);
    EXPECT_LT(eng::math::angle(b.pos(b.hand[1]) - b.pos(b.upper[1]), Vec3(0, 0, 1)), 0.5f);
}

TEST(TwoBoneSolver, TheBendHintChoosesWhereTheElbowGoes) {
    animtest::World w;
    Body b(w);
    // At 0.4 away, two bones of 0.3 put the elbow sqrt(0.09 - 0.04), about 0.22, off the line to
    // the goal. The hint only picks the side.
    Vec3 goal(0.3f, 1.5f, 0.4f); // straight ahead of the shoulder
    for (float up : {-1.f, 1.f}) {
        b.reachRight(goal, Vec3(0, up, 0));
        EXPECT_LT(dist(b.pos(b.hand[1]), goal), 1e-3f);
        // Multiplying by the sign lets one comparison serve both cases: above 1.6 for the upward
        // hint, below 1.4 for the downward one.
        EXPECT_GT(b.pos(b.fore[1]).y * up, 1.5f * up + 0.1f) << "hint " << up;
    }
}

TEST(IkRig, HandsReachTheirTargetsByWeight) {
    animtest::World w;
    Body b(w);
    auto* rig = b.root->addComponent<eng::IkRig>();
    b.target->setPosition({0.5f, 1.3f, 0.3f});
    b.target->setEulerAngles({0, 0, 90});
    // Taken before any frame has run, so this is the untouched T pose that weight 0 has to give
    // back.
    Vec3 rest = b.pos(b.hand[1]);

    rig->rightHand.setTarget(b.target);
    struct Case {
        float weight;
        Vec3 expected;
    };
    // Half weight puts the hand halfway between rest and target. The weights go up and down again
    // on one rig, so a 0 after a 1 also proves that the earlier reach leaves nothing behind.
    for (Case c :
         {Case{1, b.target->position()}, Case{0.5f, glm::mix(rest, b.target->position(), 0.5f)},
          Case{1.7f, b.target->position()}, // ramps overshoot: clamped
          Case{0, rest}, Case{-0.3f, rest}}) {
        rig->rightHand.positionWeight = c.weight;
        w.frames(1);
        EXPECT_LT(dist(b.pos(b.hand[1]), c.expected), 1e-3f) << "weight " << c.weight;
    }
    // The left effector was given no target, so solving the right one must not disturb that arm.
    EXPECT_LT(dist(b.pos(b.hand[0]), Vec3(-0.9f, 1.5f, 0)), 1e-5f); // the left hand is left alone

    // Position and rotation have separate weights; until here only the position was followed.
    rig->rightHand.positionWeight = 1;
    rig->rightHand.rotationWeight = 1;
    w.frames(1);
    EXPECT_LT(eng::math::angle(b.hand[1]->transform().rotation(), b.target->rotation()), 0.1f);
    // Both weights stay at 1, so only the missing target can bring the hand back to rest.
    rig->rightHand.target = nullptr; // a null target switches the effector off
    w.frames(1);
    EXPECT_LT(dist(b.pos(b.hand[1]), rest), 1e-5f);
    EXPECT_LT(eng::math::angle(b.hand[1]->transform().rotation(), eng::math::Identity), 0.01f);
}

TEST(IkRig, TheBodyAndShouldersFollowOnlyWhenUnpinned) {
    animtest::World w;
    Body b(w);
    auto* rig = b.root->addComponent<eng::IkRig>();
    b.target->setPosition({0.3f, 1.5f, 1.0f}); // 0.4 beyond the arm's reach
    rig->rightHand.setTarget(b.target);
    rig->rightHand.positionWeight = 1;
    // Without a target, a position weight of 1 pins the part where it is. With body and shoulder
    // both pinned, the hand stops 0.4 short.
    rig->body.positionWeight = 1;
    rig->rightShoulder.positionWeight = 1;
    w.frames(1);
    EXPECT_LT(dist(b.pos(b.spine), Vec3(0, 1, 0)), 1e-5f);
    EXPECT_NEAR(dist(b.pos(b.hand[1]), b.target->position()), 0.4f, 1e-3);

    // Weight 0 releases the body, so the spine itself moves forward and makes up the missing
    // distance.
    rig->body.positionWeight = 0; // the torso leans after the hand
    w.frames(1);
    EXPECT_GT(b.pos(b.spine).z, 0.3f);
    EXPECT_LT(dist(b.pos(b.hand[1]), b.target->position()), 0.01f);

    // Pinning the body again must put it back at its rest position, so the lean of the frame
    // before isn't kept.
    rig->body.positionWeight = 1;
    rig->rightShoulder.positionWeight = 0; // only the shoulder stretches, by half an upper arm
    w.frames(1);
    EXPECT_LT(dist(b.pos(b.spine), Vec3(0, 1, 0)), 1e-5f);
    // The shoulder adds half of 0.3, so the gap shrinks from 0.4 to 0.25.
    EXPECT_NEAR(dist(b.pos(b.hand[1]), b.target->position()), 0.25f, 1e-3);
}

TEST(IkRig, SolvesOverTheAnimatedPoseWithoutAccumulating) {
    animtest::World w;
    Body b(w);
    // The clip turns only the upper arm, at 90 degrees per second. The forearm has no curve, so
    // nothing in the animation would undo a bend left there by the rig.
    auto c = eng::AnimatorController::parse("arm", R"({
      "clips": {"Swing": {"length": 1, "loop": true, "curves": [
        {"path": "Spine/RightShoulder/RightUpperArm", "property": "rotation.y", "keys": [[0, 0], [1, 90]]}]}},
      "layers": [{"states": [{"name": "Swing"}]}]
    })");
    ASSERT_TRUE(c) << c.status().message();
    auto* anim = b.root->addComponent<eng::Animator>();
    anim->setController(c.value());
    auto* rig = b.root->addComponent<eng::IkRig>();
    b.target->setPosition({0.5f, 1.2f, 0.3f});
    rig->rightHand.setTarget(b.target);
    rig->rightHand.positionWeight = 1;
    // The animated pose differs on each pass, yet the hand has to land on the target every time.
    for (int i = 0; i < 4; ++i) {
        w.frames(1);
        EXPECT_LT(dist(b.pos(b.hand[1]), b.target->position()), 1e-3f);
    }
    // This is the fifth frame, 0.5 s into the clip, so the upper arm is at 45 degrees. The forearm
    // must be straight again, which shows that the rig's bend is removed and not baked into the
    // pose.
    rig->setEnabled(false);
    w.frames(1); // now only the animation poses the arm
    EXPECT_NEAR(b.upper[1]->transform().localEulerAngles().y, 45, 1e-2);
    EXPECT_LT(eng::math::angle(b.fore[1]->transform().localRotation(), eng::math::Identity), 0.01f);
}

TEST(IkRig, TheHeadEffectorBendsTheTorsoAndTurnsTheHead) {
    animtest::World w;
    Body b(w);
    auto* rig = b.root->addComponent<eng::IkRig>();
    // About 0.89 from the spine, while the head sits only 0.6 above it. The head can't arrive
    // there, so the check below compares directions and not positions.
    b.target->setPosition({0, 1.4f, 0.8f});
    b.target->setEulerAngles({30, 0, 0});
    rig->head.setTarget(b.target);
    rig->head.positionWeight = 1;
    rig->head.rotationWeight = 1;
    w.frames(1);
    Vec3 toHead = b.pos(b.head) - b.pos(b.spine);
    Vec3 toTarget = b.target->position() - b.pos(b.spine);
    EXPECT_LT(eng::math::angle(toHead, toTarget), 0.1f);
    // Compared in world space: the head has to match the target's rotation even though the torso
    // carrying it is now tilted.
    EXPECT_LT(eng::math::angle(b.head->transform().rotation(), b.target->rotation()), 0.1f);
}

TEST(HeadLookAt, TurnsTheHeadWithinItsClamp) {
    animtest::World w;
    Body b(w);
    auto* look = b.root->addComponent<eng::HeadLookAt>();
    look->setTarget(b.target);
    // Both clamps are cleared so that the head clamp set for each case is the only limit on the
    // turn.
    look->clampWeight = look->clampWeightHead = 0;
    struct Case {
        Vec3 where;
        float clamp, weight, angleFromTarget;
    };
    // The targets are at head height, so the turn is pure yaw. For the one straight behind, clamp
    // 0.5 allows 90 of the 180 degrees and leaves 90, while clamp 1 allows none and leaves all
    // 180. The last is 90 degrees to the side, and weight 0.5 leaves 45 of that.
    for (Case c : {Case{{3, 1.6f, 3}, 0, 1, 0},        // 45 degrees right
                   Case{{0, 1.6f, -5}, 0.5f, 1, 90},   // behind: at most 90 degrees
                   Case{{0, 1.6f, -5}, 1, 1, 180},     // locked forward
                   Case{{5, 1.6f, 0}, 0, 0.5f, 45}}) { // half the weight, half the turn
        b.target->setPosition(c.where);
        look->clampWeightHead = c.clamp;
        look->weight = c.weight;
        w.frames(1);
        Vec3 toTarget = c.where - b.pos(b.head);
        EXPECT_NEAR(eng::math::angle(b.head->transform().forward(), toTarget), c.angleFromTarget,
                    0.5f)
            << eng::math::toString(c.where) << " clamp " << c.clamp;
    }
    look->setEnabled(false); // the look ends: the head comes back next frame
    w.frames(1);
    EXPECT_LT(eng::math::angle(b.head->transform().rotation(), eng::math::Identity), 0.01f);
}

// The target is 45 degrees to the right. Half the body weight gives the spine a share of the turn,
// loosely bounded between 10 and 35 degrees and not tied to one exact split.
TEST(HeadLookAt, TheBodyWeightSharesTheTurnWithTheSpine) {
    animtest::World w;
    Body b(w);
    auto* look = b.root->addComponent<eng::HeadLookAt>();
    b.target->setPosition({5, 1.6f, 5});
    look->setTarget(b.target);
    look->clampWeight = look->clampWeightHead = 0;
    look->bodyWeight = 0.5f;
    w.frames(1);
    float spineYaw = b.spine->transform().eulerAngles().y;
    EXPECT_GT(spineYaw, 10);
    EXPECT_LT(spineYaw, 35);
    // Sharing must not weaken the look: spine and head together still face the target. The head
    // sits on the spine's vertical axis, so the spine's yaw doesn't shift it.
    EXPECT_LT(eng::math::angle(b.head->transform().forward(), b.target->position() - b.pos(b.head)),
              0.5f);
}
