/*
 * Checks the player's view ray against a small test scene: what it reaches, whom it messages, and
 * what it does to the crosshair, the prompt and the meter. Cubes go ahead of the camera, a spy on
 * them counts messages and calls back into PlayerRaycast as a real receiver would, and the tests
 * read the result from the shared scene. Receivers have to be in place before run(), which starts
 * the scene and steps it. The expected totals depend on how many frames have run.
 */
#include "fixtures/game/player_scene.hpp"

#include "engine/physics/rigidbody.hpp"

#include <gtest/gtest.h>

namespace {

// A receiver of the interaction message that accepts (hand crosshair and a prompt) or
// refuses, and counts what it received.
class ReceiverSpy : public eng::Behaviour {
    ENG_COMPONENT(ReceiverSpy)
public:
    // Has to be set before the first message, because Interaction() dereferences it without a null
    // check.
    PlayerRaycast* ray = nullptr;
    std::string prompt = "Press <sprite=0> to pick up";
    bool refuse = false;
    int received = 0;
    void Interaction() {
        // Counted before the refusal branch, so a refused message still shows in the total.
        ++received;
        if (refuse) {
            ray->NoInteraccion();
            return;
        }
        ray->CrosshairMano();
        ray->InfoText->text = prompt;
    }
    // Ties the string "Interaction" to the method, so that a message sent by name can find it.
    static void Reflect(eng::ClassBuilder<ReceiverSpy>& c) {
        c.method("Interaction", &ReceiverSpy::Interaction);
    }
};
ENG_REGISTER(ReceiverSpy)

class PlayerRaycastTest : public ::testing::Test {
protected:
    // Built anew for each test, so boxes, prompt and crosshair state don't carry over.
    test::PlayerScene rig;
    const float eye = 1.62f; // the camera's height above the feet (the head)

    /// A half-metre interactable cube whose near face is `distance` ahead of the camera.
    ReceiverSpy& target(float distance, const std::string& tag = "Interactable") {
        // The centre sits half an edge beyond the near face: target(2) puts it at z = 2.25 and the
        // face at 2. The tag is a parameter because reach depends on it, while the layer stays the
        // same.
        eng::GameObject& g =
            rig.box({0, eye, distance + 0.25f}, eng::Vec3(0.5f), "Interactable", tag);
        auto& spy = rig.add<ReceiverSpy>(g);
        spy.ray = rig.ray;
        return spy;
    }
    // Gives ten messages for a target in view: one from start() and nine from the steps. The exact
    // counts of 10 in the tests rest on this.
    void run() {
        rig.start();
        rig.step(9); // settle on the floor
    }
    const eng::AssetRef& sprite() const { return rig.crosshair->sprite; }
};

TEST_F(PlayerRaycastTest, ReachesAnInteractableWithinReachEveryFrame) {
    ReceiverSpy& spy = target(2.f);
    run();
    EXPECT_EQ(spy.received, 10);
    EXPECT_EQ(rig.info->text, "Press <sprite=0> to pick up");
    EXPECT_EQ(sprite().name, "crosshair/2");
}

TEST_F(PlayerRaycastTest, BeyondReachClearsThePromptAndTheMeter) {
    ReceiverSpy& spy = target(3.f); // within the ray, beyond the 2.2 m reach
    // Prompt, meter and sprite get values that differ from the cleared ones, so the checks below
    // can only pass if the miss resets them.
    rig.info->text = "left over";
    rig.radial->fillAmount = 0.6f;
    rig.crosshair->sprite.name = "crosshair/5";
    run();
    EXPECT_EQ(spy.received, 0);
    EXPECT_EQ(rig.info->text, "");
    EXPECT_FLOAT_EQ(rig.radial->fillAmount, 0);
    EXPECT_EQ(sprite().name, "crosshair/0");
    EXPECT_TRUE(rig.crosshair->enabled());
}

TEST_F(PlayerRaycastTest, ReachGrowsByOneMetreWhenLookingFarUpOrDown) {
    struct Case {
        float pitch, reach;
    };
    run();
    // Pitch runs from 0 to 360, so looking up appears as values below 360. The longer reach
    // applies strictly between 40 and 335: 40 and 335 themselves still give 2.2, while 40.5 and
    // 334.5 give 3.2.
    for (Case c : {Case{0, 2.2f}, Case{40, 2.2f}, Case{40.5f, 3.2f}, Case{90, 3.2f},
                   Case{270, 3.2f}, Case{334.5f, 3.2f}, Case{335, 2.2f}, Case{359, 2.2f}}) {
        SCOPED_TRACE(c.pitch);
        EXPECT_FLOAT_EQ(rig.ray->AlcanceParaPitch(c.pitch), c.reach);
    }
    rig.mouse->CamActive = false; // keep the pitch
    // Through the camera's rotation, which hands back a pitch of 40 as 40.0000038.
    for (Case c : {Case{50, 3.2f}, Case{40, 2.2f}, Case{335, 2.2f}, Case{334, 3.2f}}) {
        SCOPED_TRACE(c.pitch);
        // The pitch makes a round trip through the rotation here, so 40 may come back slightly
        // above 40 and must still count as 40.
        rig.camObj->transform().setLocalEulerAngles({c.pitch, 0, 0});
        rig.step();
        EXPECT_FLOAT_EQ(rig.ray->rayLargura, c.reach);
    }
}

TEST_F(PlayerRaycastTest, LookingDownPastFortyDegreesReachesFarther) {
    // 3 m along a view pitched 45 degrees down.
    float d = 3.f / std::sqrt(2.f);
    // d is about 2.12, so the centre lies 3 m from the camera along the view. That is beyond the
    // normal 2.2 m and within the 3.2 m that a pitch of 45 gives.
    eng::GameObject& g = rig.box({0, eye - d, d}, eng::Vec3(0.2f), "Interactable", "Interactable");
    auto& spy = rig.add<ReceiverSpy>(g);
    spy.ray = rig.ray;
    rig.mouse->CamActive = false;
    rig.camObj->transform().setLocalEulerAngles({45, 0, 0});
    run();
    EXPECT_GT(spy.received, 0);
}

TEST_F(PlayerRaycastTest, LongInteractableAnswersAtAnyDistanceAlongTheRay) {
    // 15 m is far beyond both 2.2 and 3.2, so only the tag can explain the ten messages.
    ReceiverSpy& spy = target(15.f, "LongInteractable");
    run();
    EXPECT_EQ(spy.received, 10);
}

TEST_F(PlayerRaycastTest, MissingReceiverIsAnErrorOnlyForLongInteractables) {
    eng::GameObject& bare = rig.box({0, eye, 2}, eng::Vec3(0.5f), "Interactable", "Interactable");
    // The error count is global to the log, so it is cleared before the frames that are measured.
    eng::Log::resetErrorCount();
    run();
    EXPECT_EQ(eng::Log::errorCount(), 0);
    // The same object without a receiver now logs one error per frame, hence 3 after three steps.
    bare.setTag("LongInteractable");
    rig.step(3);
    EXPECT_EQ(eng::Log::errorCount(), 3);
}

TEST_F(PlayerRaycastTest, AnObjectOfTheLayerWithoutTagIsAMiss) {
    // No tag is passed, so the ray meets the layer but the object counts as a miss and the old
    // prompt is cleared.
    rig.box({0, eye, 2}, eng::Vec3(0.5f), "Interactable");
    rig.info->text = "left over";
    run();
    EXPECT_EQ(rig.info->text, "");
}

TEST_F(PlayerRaycastTest, ReceiverRefusesThroughNoInteraccion) {
    ReceiverSpy& spy = target(2.f);
    spy.refuse = true;
    rig.info->text = "left over";
    run();
    EXPECT_GT(spy.received, 0);
    EXPECT_EQ(rig.info->text, "");
    EXPECT_EQ(sprite().name, "crosshair/0");
}

TEST_F(PlayerRaycastTest, OtherLayersDoNotBlockTheRay) {
    // The wall spans x from -1 to 1 and y from 0.62 to 2.62, so it fully covers the line from the
    // camera to the target.
    rig.box({0, eye, 1.f}, {2, 2, 0.1f}, "Default"); // a wall in front
    ReceiverSpy& spy = target(2.f);
    run();
    EXPECT_EQ(spy.received, 10);
}

TEST_F(PlayerRaycastTest, TheMessageGoesToTheRigidBodysObject) {
    // The spy sits on the parent with the body, while collider, layer and tag sit on the child.
    // Messages counted here therefore went to the body's object and not to the one that was hit.
    eng::GameObject& item = rig.make("Item");
    item.transform().setPosition({0, eye, 2.25f});
    eng::Rigidbody& body = rig.add<eng::Rigidbody>(item);
    // Keeps the item at eye height; a dynamic body would fall out of the ray.
    body.isKinematic = true;
    auto& spy = rig.add<ReceiverSpy>(item);
    spy.ray = rig.ray;
    eng::GameObject& part = rig.make("Handle", &item);
    part.setLayer(eng::Layers::NameToLayer("Interactable"));
    part.setTag("Interactable");
    rig.add<eng::BoxCollider>(part).size = eng::Vec3(0.5f);
    run();
    EXPECT_EQ(spy.received, 10);
}

TEST_F(PlayerRaycastTest, NothingIsSentWhileTimeIsStoppedOrTheRayIsOff) {
    ReceiverSpy& spy = target(2.f);
    run();
    int before = spy.received;
    eng::Time::setTimeScale(0);
    // The text has to survive as well: with time stopped the ray neither sends nor clears.
    rig.info->text = "frozen";
    rig.step(5);
    EXPECT_EQ(spy.received, before);
    EXPECT_EQ(rig.info->text, "frozen");
    // Time runs again before the flag is cleared, so in the second half the flag alone holds the
    // messages back.
    eng::Time::setTimeScale(1);
    rig.ray->PuedeInteractuar = false;
    rig.step(5);
    EXPECT_EQ(spy.received, before);
}

TEST_F(PlayerRaycastTest, AHiddenCrosshairComesBackAtTheFirstMiss) {
    run();
    rig.master->DesactivarInteraccion(true);
    rig.step(3);
    EXPECT_FALSE(rig.crosshair->enabled());
    rig.master->ActivarInteraccion();
    // Nothing interactable is in view, so this one frame is a miss, and the miss enables the
    // crosshair again.
    rig.step();
    EXPECT_TRUE(rig.crosshair->enabled());
}

TEST_F(PlayerRaycastTest, CrosshairOperationsPickTheirSprite) {
    run();
    rig.ray->PuedeInteractuar = false;
    using Op = void (PlayerRaycast::*)();
    // The normal crosshair has to stay last. It alone enables the image, so any operation after it
    // would find the image enabled and fail the check for a non-zero index.
    const std::vector<std::pair<Op, int>> ops = {
        {&PlayerRaycast::CrosshairRojo, 1},   {&PlayerRaycast::CrosshairMano, 2},
        {&PlayerRaycast::CrosshairAim, 3},    {&PlayerRaycast::CrosshairHealth, 4},
        {&PlayerRaycast::CrosshairPuerta, 5}, {&PlayerRaycast::CrosshairOjo, 6},
        {&PlayerRaycast::CrosshairNormal, 0}};
    // Starts with the image hidden, so the loop can tell which operation shows it.
    rig.ray->CrosshairInvisible();
    // Through a local: GCC 12's alignment check misreads the fixture's `this` after a call
    // through a member pointer and stops the sanitizer build.
    PlayerRaycast& ray = *rig.ray;
    for (auto [op, index] : ops) {
        (ray.*op)();
        EXPECT_EQ(sprite().name, "crosshair/" + std::to_string(index));
        EXPECT_EQ(rig.crosshair->enabled(), index == 0) << "only the normal one shows it";
    }
    rig.ray->DeshabilitarCrosshair();
    // The three alphas are summed: 0 when all are transparent, 3 when each is back at 1.
    EXPECT_EQ(rig.crosshair->color.a + rig.info->color.a + rig.radial->color.a, 0);
    rig.ray->HabilitarCrosshair();
    EXPECT_EQ(rig.crosshair->color.a + rig.info->color.a + rig.radial->color.a, 3);
}

} // namespace
