// The body's animation follows the movement: walking, running, walking back and the side,
// nothing while movement is off, and ResetAnim back to standing.
#include "fixtures/game/player_scene.hpp"

#include "engine/anim/animator.hpp"

#include <gtest/gtest.h>

using eng::Key;

namespace {

TEST(DariveAnim, StatesFollowTheMovementAndResetStandsStill) {
    test::PlayerScene rig;
    rig.start();
    rig.useKeyboard();
    eng::Animator& anim = *rig.body->anim;
    struct Case {
        std::vector<Key> keys;
        const char* state;
        bool walkBack;
        int side;
    };
    const std::vector<Case> cases = {
        {{}, "Idle", false, 0},
        {{Key::W}, "Walk", false, 0},
        {{Key::W, Key::LeftShift}, "Run", false, 0},
        {{Key::S}, "Walk", true, 0},
        {{Key::W, Key::A}, "Walk", false, -1},
        {{Key::W, Key::D}, "Walk", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        for (Key k : c.keys)
            rig.device.press(k);
        rig.seconds(0.5f);
        EXPECT_EQ(anim.currentStateName(), c.state);
        EXPECT_EQ(anim.getBool("WalkBack"), c.walkBack);
        EXPECT_EQ(anim.getInt("Direccion"), c.side);
        for (Key k : c.keys)
            rig.device.release(k);
        rig.seconds(0.5f);
    }
    rig.device.press(Key::W);
    rig.seconds(0.5f);
    rig.move->canMove = false; // a cutscene takes control mid-stride
    rig.body->ResetAnim();
    rig.seconds(0.3f);
    EXPECT_FALSE(anim.getBool("Walking")) << "no longer driven while movement is off";
    EXPECT_EQ(anim.currentStateName(), "Idle");
}

} // namespace
