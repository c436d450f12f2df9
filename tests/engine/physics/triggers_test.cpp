// Trigger enter, stay and exit, and collision enter: who receives them and when.
#include "engine/core/log.hpp"
#include "physics_fixture.hpp"

#include <algorithm>
#include <gtest/gtest.h>

using namespace eng;
using physics_test::Recorder;
using physics_test::World;
using Events = std::vector<std::string>;

namespace {

/// A kinematic ball with a recorder, moved by its transform.
struct Mover {
    // These refer to objects owned by the world, so a Mover must not be used after its World or
    // its object is gone.
    GameObject& obj;
    SphereCollider& collider;
    Recorder& rec;
    // Members are initialized in the order they are declared, so obj is bound before collider and
    // rec are made from it. Moving obj below them would break this.
    explicit Mover(World& w, const Vec3& at, const std::string& name = "mover")
        : obj(w.object(name, at)), collider(*obj.addComponent<SphereCollider>()),
          rec(*obj.addComponent<Recorder>()) {
        collider.radius = 0.5f;
        // The body is what lets the ball raise trigger events, since two static colliders raise
        // none; being kinematic, it stays where the test puts it.
        obj.addComponent<Rigidbody>()->isKinematic = true;
    }
    // Moves nothing through the simulation: the ball is simply elsewhere, and its events come with
    // the next step.
    void moveTo(const Vec3& p) { obj.transform().setPosition(p); }
};

} // namespace

TEST(PhysicsTriggers, EnterStayExitReachBothSidesStayAlsoOnTheEnterStep) {
    World w;
    Recorder& vol = w.volume("volume", {0, 0, 0}, {4, 4, 4});
    Mover m(w, {10, 0, 0});
    w.steps();
    EXPECT_EQ(vol.take(), Events{});
    m.moveTo({1, 0, 0});
    w.steps();
    EXPECT_EQ(vol.take(), (Events{"Enter:mover", "Stay:mover"}));
    EXPECT_EQ(m.rec.take(), (Events{"Enter:volume", "Stay:volume"}));
    w.steps(2);
    EXPECT_EQ(vol.take(), (Events{"Stay:mover", "Stay:mover"}));
    // Empties the recorder, so the check after the exit sees later events alone.
    m.rec.take();
    m.moveTo({10, 0, 0});
    // The second step shows that Exit comes once and that no Stay follows it.
    w.steps(2);
    EXPECT_EQ(vol.take(), (Events{"Exit:mover"}));
    EXPECT_EQ(m.rec.take(), (Events{"Exit:volume"}));
}

TEST(PhysicsTriggers, WithinAStepExitsComeBeforeEnters) {
    World w;
    w.volume("a", {0, 0, 0}, {2, 2, 2});
    w.volume("b", {5, 0, 0}, {2, 2, 2});
    Mover m(w, {0, 0, 0});
    w.steps();
    m.rec.take();
    // The volumes reach 1 from their centres and stand 5 apart, so the ball is never in both. One
    // move between two steps makes leaving "a" and entering "b" fall into the same step.
    m.moveTo({5, 0, 0});
    w.steps();
    EXPECT_EQ(m.rec.take(), (Events{"Exit:a", "Enter:b", "Stay:b"}));
}

TEST(PhysicsTriggers, StaticCollidersInsideStaticTriggersGiveNothing) {
    World w;
    Recorder& vol = w.volume("volume", {0, 0, 0}, {4, 4, 4});
    // The crate lies wholly inside the volume, so it is the lack of a Rigidbody on either side
    // that keeps the events away.
    w.box("crate", {0, 0, 0}, {1, 1, 1}).gameObject().addComponent<Recorder>();
    w.steps(3);
    EXPECT_EQ(vol.take(), Events{});
}

TEST(PhysicsTriggers, DeactivatingOrDisablingInsideSendsExitAtTheNextStep) {
    World w;
    Recorder& vol = w.volume("volume", {0, 0, 0}, {4, 4, 4});
    Mover m(w, {0, 0, 0});
    w.steps();
    vol.take();
    m.rec.take();

    m.obj.SetActive(false);
    EXPECT_EQ(vol.take(), Events{}) << "not inside SetActive";
    w.steps();
    EXPECT_EQ(vol.take(), (Events{"Exit:mover"}));
    m.obj.SetActive(true);
    w.steps();
    EXPECT_EQ(vol.take(), (Events{"Enter:mover", "Stay:mover"})) << "activation inside enters";
    // The recorder was last emptied before the deactivation, so this list also shows that the
    // inactive mover was sent no Exit.
    EXPECT_EQ(m.rec.take(), (Events{"Enter:volume", "Stay:volume"}));

    // Switches off the collider alone. The recorder on the same object can still hear, so this
    // time both sides get their Exit.
    m.collider.setEnabled(false);
    w.steps();
    EXPECT_EQ(vol.take(), (Events{"Exit:mover"}));
    EXPECT_EQ(m.rec.take(), (Events{"Exit:volume"})) << "its object is still active";
    w.steps();
    EXPECT_EQ(vol.take(), Events{});
}

TEST(PhysicsTriggers, DestroyingInsideSendsExitToTheSideLeft) {
    World w;
    Recorder& vol = w.volume("volume", {0, 0, 0}, {4, 4, 4});
    Mover m(w, {0, 0, 0});
    w.steps();
    vol.take();
    Destroy(m.obj); // at the end of the frame, after its step
    w.steps();
    // Destruction is deferred, so the step still finds the ball inside and gives Stay. Exit
    // follows before steps() returns, and the mover can still be named in it. From here on m
    // refers to a destroyed object, so the volume alone is read.
    EXPECT_EQ(vol.take(), (Events{"Stay:mover", "Exit:mover"}));
    w.steps();
    EXPECT_EQ(vol.take(), Events{});
}

TEST(PhysicsTriggers, TeleportingInAndOutGivesEnterAndExitAtTheNextStep) {
    World w;
    w.floor();
    Recorder& home = w.volume("home", {0, 1, 0}, {4, 4, 4});
    Recorder& safe = w.volume("safe", {20, 1, 0}, {4, 4, 4});
    GameObject& player = w.object("player", {0, 0, 0});
    // The player has neither a collider component nor a Rigidbody; the controller by itself makes
    // it visible to triggers.
    auto* cc = player.addComponent<CharacterController>();
    cc->center = {0, 1, 0};
    Recorder& rec = *player.addComponent<Recorder>();
    w.steps();
    EXPECT_EQ(home.take(), (Events{"Enter:player", "Stay:player"}));
    rec.take();

    // As a teleport does it: controller off, pose set, controller on, in one frame.
    cc->setEnabled(false);
    player.transform().setPosition({20, 0, 0});
    cc->setEnabled(true);
    // The step compares where the player is now with where it was at the last one. Switching the
    // controller off and on in between adds no events of its own, and the 20 units passed over do
    // not matter.
    w.steps();
    EXPECT_EQ(rec.take(), (Events{"Exit:home", "Enter:safe", "Stay:safe"}));
    EXPECT_EQ(home.take(), (Events{"Exit:player"}));
    EXPECT_EQ(safe.take(), (Events{"Enter:player", "Stay:player"}));

    // Setting the transform alone is a teleport for triggers too.
    player.transform().setPosition({0, 0, 0});
    w.steps();
    EXPECT_EQ(rec.take(), (Events{"Exit:safe", "Enter:home", "Stay:home"}));
}

TEST(PhysicsTriggers, ARigidBodysObjectHearsItsChildColliders) {
    World w;
    Recorder& vol = w.volume("volume", {0, 0, 0}, {4, 4, 4});
    GameObject& body = w.object("body", {10, 0, 0});
    body.addComponent<Rigidbody>()->isKinematic = true;
    Recorder& bodyRec = *body.addComponent<Recorder>();
    GameObject& hand = w.object("hand", {10, 0, 0});
    hand.transform().setParent(&body.transform());
    hand.addComponent<SphereCollider>()->radius = 0.25f;
    Recorder& handRec = *hand.addComponent<Recorder>();
    // The hand is a child, so moving the body carries it into the volume.
    body.transform().setPosition({0, 0, 0});
    w.steps();
    // The volume hears of the hand, which holds the collider, and hears it once, although two
    // objects on the other side are told.
    EXPECT_EQ(vol.take(), (Events{"Enter:hand", "Stay:hand"}));
    EXPECT_EQ(handRec.take(), (Events{"Enter:volume", "Stay:volume"}));
    // The body has no collider of its own and hears this through its child.
    EXPECT_EQ(bodyRec.take(), (Events{"Enter:volume", "Stay:volume"}));
}

TEST(PhysicsTriggers, DisabledBehavioursAndInactiveObjectsHearNothing) {
    World w;
    Recorder& vol = w.volume("volume", {0, 0, 0}, {4, 4, 4});
    vol.setEnabled(false);
    Mover m(w, {0, 0, 0});
    w.steps();
    EXPECT_EQ(vol.take(), Events{});
    // A disabled listener does not cancel the pair: the other side still gets its events.
    EXPECT_EQ(m.rec.take(), (Events{"Enter:volume", "Stay:volume"}));
}

TEST(PhysicsCollisions, ADynamicBodyLandingEntersOnceOnBothSides) {
    World w;
    Recorder& floorRec = *w.floor().gameObject().addComponent<Recorder>();
    GameObject& ball = w.sphere("ball", {0, 2, 0}, 0.5f).gameObject();
    ball.addComponent<Rigidbody>();
    Recorder& ballRec = *ball.addComponent<Recorder>();
    // Enough steps to fall from 2 to the resting height of 0.5 and then lie there. The long
    // contact adds nothing, as collisions report the start alone and have no counterpart to Stay
    // here.
    w.steps(100);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f) << "resting on the floor";
    EXPECT_EQ(ballRec.take(), (Events{"Collision:floor"}));
    EXPECT_EQ(floorRec.take(), (Events{"Collision:ball"}));
}

TEST(PhysicsCollisions, AThrownObjectMeetsAKinematicColliderAndItsTag) {
    World w;
    GameObject& enemy = w.object("enemy", {0, 0, 5});
    enemy.setTag("Enemy");
    enemy.addComponent<Rigidbody>()->isKinematic = true;
    enemy.addComponent<CapsuleCollider>();
    GameObject& stone = w.sphere("stone", {0, 0, 0}, 0.2f).gameObject();
    auto* rb = stone.addComponent<Rigidbody>();
    // Without gravity the stone flies straight along z and meets the capsule at its middle.
    rb->useGravity = false;
    Recorder& rec = *stone.addComponent<Recorder>();
    rb->setVelocity({0, 0, 10});
    w.steps(50);
    EXPECT_EQ(rec.take(), (Events{"Collision:enemy"}));
    // The stone's centre should stop near 4.3. The bounds leave 0.05 for sinking in and more for
    // drifting back after the impact.
    const float z = stone.transform().position().z;
    EXPECT_TRUE(z > 3.5f && z < 4.35f) << "stopped at the capsule's surface (4.5 - 0.2), z " << z;
}

TEST(PhysicsCollisions, KinematicBodiesMeetNoStaticColliderNorEachOtherUntilOneTurnsDynamic) {
    World w;
    Recorder& floorRec = *w.floor().gameObject().addComponent<Recorder>();
    GameObject& crate = w.box("crate", {0, 0.5f, 0}, {1, 1, 1}).gameObject(); // on the floor
    auto* crateBody = crate.addComponent<Rigidbody>();
    crateBody->isKinematic = true;
    Recorder& crateRec = *crate.addComponent<Recorder>();
    GameObject& lid = w.box("lid", {0, 1.1f, 0}, {1, 0.2f, 1}).gameObject(); // on the crate
    lid.addComponent<Rigidbody>()->isKinematic = true;
    Recorder& lidRec = *lid.addComponent<Recorder>();
    // The bodies touch from the start: the crate's bottom is at 0.5 - 0.5 = 0 and the lid's at 1.1
    // - 0.1 = 1, the crate's top. The silence therefore comes from the kinds of body and not from
    // a gap.
    w.steps(20);
    EXPECT_EQ(floorRec.take(), Events{});
    EXPECT_EQ(crateRec.take(), Events{});
    EXPECT_EQ(lidRec.take(), Events{});
    // Made dynamic, the crate pairs again with both.
    crateBody->isKinematic = false;
    w.steps(20);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f) << "held by the floor";
    // take() empties the recorder, so the list is kept and searched twice. Searching leaves open
    // which partner is reported first and whether one is reported again.
    Events met = crateRec.take();
    EXPECT_NE(std::find(met.begin(), met.end(), "Collision:floor"), met.end());
    EXPECT_NE(std::find(met.begin(), met.end(), "Collision:lid"), met.end());
}

TEST(PhysicsTriggers, TheLayerMatrixKeepsLayersApart) {
    World w;
    // The pair is set as (0, 9), read as (9, 0) and set again in that reversed order, so the
    // matrix must treat both orders as one.
    w.physics.setLayerCollision(0, 9, false);
    Recorder& vol = w.volume("volume", {0, 0, 0}, {4, 4, 4});
    Mover m(w, {0, 0, 0});
    m.obj.setLayer(9);
    w.steps();
    EXPECT_EQ(vol.take(), Events{});
    EXPECT_FALSE(w.physics.layersCollide(9, 0));
    w.physics.setLayerCollision(9, 0, true);
    // The mover has been inside all along; once its layer is allowed it counts as newly arrived
    // and gets Enter before Stay.
    w.steps();
    EXPECT_EQ(vol.take(), (Events{"Enter:mover", "Stay:mover"}));
}

namespace {
// Fails on purpose when something enters, so that a test can check that the dispatch catches the
// exception and goes on to the next handler.
class Thrower : public Behaviour {
    ENG_COMPONENT(Thrower)
public:
    static void Reflect(ClassBuilder<Thrower>&) {}
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};
ENG_REGISTER(Thrower)
} // namespace

TEST(PhysicsTriggers, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
    World w;
    GameObject& volume = w.box("volume", {0, 0, 0}, {4, 4, 4}, 0, true).gameObject();
    volume.addComponent<Thrower>(); // before the recorder on the same object
    Recorder& vol = *volume.addComponent<Recorder>();
    Mover m(w, {0, 0, 0});
    // The error is expected, so logging is silenced for the step. setSink returns the former sink,
    // which is put back right afterwards for later tests.
    auto sink = Log::setSink([](LogLevel, const std::string&) {});
    // Other tests may have logged errors already, so the count is compared with its earlier value
    // and not with zero.
    const int errors = Log::errorCount();
    w.steps();
    Log::setSink(sink);
    // One throw makes one error: Thrower overrides the enter handler alone, so the Stay of the
    // same step adds none.
    EXPECT_EQ(Log::errorCount(), errors + 1);
    EXPECT_EQ(vol.take(), (Events{"Enter:mover", "Stay:mover"}));
    EXPECT_EQ(m.rec.take(), (Events{"Enter:volume", "Stay:volume"}));
}
