/*
 * Checks how raw gamepad values become sticks, axes and buttons, and which pad counts as the
 * current one. The first tests drive a pad directly, calling beginFrame() before new values so
 * that press edges belong to one frame. The later ones script a device through a rig, where
 * changes are seen by the input system at the next step().
 */
#include "input_fixture.hpp"

#include <gtest/gtest.h>

using eng::Gamepad;
using eng::GamepadAxis;
using eng::GamepadButton;
using eng::GamepadKind;
using eng::Input;
using eng::Stick;
using eng::Vec2;

// The deadzone works on the length of the stick vector: 0.125 or less gives zero, and above that
// the length becomes (length - 0.125) / 0.8, capped at 1. So 0.6 gives 0.475 / 0.8 = 0.59375. The
// stick's direction buttons are judged on the result, not on the raw value: a raw 0.5 does not
// hold Up.
TEST(Gamepad, StickDeadzoneAndDerivedButtons) {
    Gamepad pad(1, GamepadKind::Other, "pad");
    struct Case {
        Vec2 raw;
        Vec2 stick; // after the radial deadzone
        bool up, right;
    } cases[] = {
        {{0, 0.1f}, {0, 0}, false, false},        // inside the deadzone
        {{0, 1}, {0, 1}, true, false},            // full
        {{0, 0.5f}, {0, 0.46875f}, false, false}, // (0.5 - 0.125) / 0.8 stays below 0.5
        {{0.6f, 0}, {0.59375f, 0}, false, true},
        {{0.8f, 0.8f}, {0.70711f, 0.70711f}, true, true}, // beyond max: unit length
    };
    // One pad serves all cases, so each case also shows that the directions held by the one before
    // are let go.
    for (const Case& c : cases) {
        pad.beginFrame();
        pad.setStick(Stick::Left, c.raw);
        EXPECT_NEAR(pad.stick(Stick::Left).x, c.stick.x, 1e-4f);
        EXPECT_NEAR(pad.stick(Stick::Left).y, c.stick.y, 1e-4f);
        EXPECT_EQ(pad.button(GamepadButton::LeftStickUp).held, c.up);
        EXPECT_EQ(pad.button(GamepadButton::LeftStickRight).held, c.right);
        EXPECT_FALSE(pad.button(GamepadButton::LeftStickDown).held);
    }
    pad.beginFrame();
    pad.setAxis(GamepadAxis::RightTrigger, 0.49f);
    EXPECT_FALSE(pad.button(GamepadButton::RightTrigger).held);
    // The trigger's button switches at exactly 0.5, and within the same frame as the value that
    // was too low.
    pad.setAxis(GamepadAxis::RightTrigger, 0.5f);
    EXPECT_TRUE(pad.button(GamepadButton::RightTrigger).pressed);
    pad.beginFrame();
    // Pulling further is no new press, since the button was already held when the frame began.
    pad.setAxis(GamepadAxis::RightTrigger, 0.9f);
    EXPECT_TRUE(pad.button(GamepadButton::RightTrigger).held);
    EXPECT_FALSE(pad.button(GamepadButton::RightTrigger).pressed);
}

TEST(Gamepad, ControlNamesCoverTheOnScreenBindings) {
    // For an axis or a stick, the button column names the button derived from its value, which
    // shows that the parsed control drives the right input.
    struct Case {
        const char* name;
        eng::GamepadControl::Kind kind;
        GamepadButton button;
    } cases[] = {
        {"buttonEast", eng::GamepadControl::Kind::Button, GamepadButton::East},
        {"buttonSouth", eng::GamepadControl::Kind::Button, GamepadButton::South},
        {"buttonWest", eng::GamepadControl::Kind::Button, GamepadButton::West},
        {"buttonNorth", eng::GamepadControl::Kind::Button, GamepadButton::North},
        {"start", eng::GamepadControl::Kind::Button, GamepadButton::Start},
        {"select", eng::GamepadControl::Kind::Button, GamepadButton::Select},
        {"leftShoulder", eng::GamepadControl::Kind::Button, GamepadButton::LeftShoulder},
        {"rightShoulder", eng::GamepadControl::Kind::Button, GamepadButton::RightShoulder},
        {"dpad/left", eng::GamepadControl::Kind::Button, GamepadButton::DpadLeft},
        {"leftTrigger", eng::GamepadControl::Kind::Axis, GamepadButton::LeftTrigger},
        {"rightTrigger", eng::GamepadControl::Kind::Axis, GamepadButton::RightTrigger},
        {"leftStick", eng::GamepadControl::Kind::Stick, GamepadButton::LeftStickUp},
    };
    for (const Case& c : cases) {
        auto control = eng::GamepadControl::parse(c.name);
        ASSERT_TRUE(control) << c.name;
        EXPECT_EQ(control->kind, c.kind) << c.name;
        // A fresh pad for each name, so a press can come from this control alone.
        Gamepad pad(1, GamepadKind::Other, "pad");
        pad.setControl(*control, 1);
        // A stick needs a direction as well as a value; straight up should press LeftStickUp.
        if (control->kind == eng::GamepadControl::Kind::Stick) pad.setStick(control->stick, {0, 1});
        EXPECT_TRUE(pad.button(c.button).pressed) << c.name;
    }
    // The whole name has to match: a known name with more text after it gives no control.
    EXPECT_FALSE(eng::GamepadControl::parse("buttonSouthEast"));
    ASSERT_TRUE(eng::GamepadControl::parse("ButtonSouth")) << "names ignore case";
    EXPECT_EQ(eng::GamepadControl::parse("DPAD/UP")->button, GamepadButton::DpadUp);
}

TEST(Gamepad, CurrentIsTheLatestConnectedOrActuated) {
    test::InputRig rig;
    rig.step();
    ASSERT_NE(Input::currentGamepad(), nullptr);
    EXPECT_TRUE(Input::currentGamepad()->isVirtual()); // always present

    int ps = rig.device.connectPad(GamepadKind::PlayStation);
    rig.step();
    EXPECT_EQ(Input::currentGamepad()->id(), ps);
    // With no input on either pad, the one connected last wins.
    int xbox = rig.device.connectPad(GamepadKind::Xbox);
    rig.step();
    EXPECT_EQ(Input::currentGamepad()->id(), xbox);

    rig.device.press(ps, GamepadButton::East);
    rig.step();
    EXPECT_EQ(Input::currentGamepad()->id(), ps);
    rig.step(); // still held: stays current without a new press
    EXPECT_EQ(Input::currentGamepad()->id(), ps);

    // A length of 0.05 is below 0.125, so the stick still reads as zero.
    rig.device.setStick(xbox, Stick::Right, {0.05f, 0}); // inside the deadzone: not an actuation
    rig.step();
    EXPECT_EQ(Input::currentGamepad()->id(), ps);
    // East is still held on the other pad, but a held button does not keep that pad current once
    // this stick moves.
    rig.device.setStick(xbox, Stick::Right, {0.9f, 0});
    rig.step();
    EXPECT_EQ(Input::currentGamepad()->id(), xbox);

    // Losing the current pad falls back to the remaining connected one, and to the virtual pad
    // when no other is left.
    rig.device.disconnectPad(xbox);
    rig.step();
    EXPECT_EQ(Input::currentGamepad()->id(), ps);
    EXPECT_EQ(Input::gamepads().size(), 2u); // ps and the virtual pad
    rig.device.disconnectPad(ps);
    rig.step();
    EXPECT_TRUE(Input::currentGamepad()->isVirtual());
}

TEST(Gamepad, ShortTapAndTriggerFromScriptedPad) {
    test::InputRig rig;
    int id = rig.device.connectPad(GamepadKind::Other);
    // The tap goes down and up before the step, so both edges show in one frame while held stays
    // false. Without this a short tap between two frames would be lost.
    rig.device.tap(id, GamepadButton::North);
    // Pressing a trigger as a button also sets its axis to 1.
    rig.device.press(id, GamepadButton::LeftTrigger);
    rig.step();
    const Gamepad* pad = rig.input.gamepad(id);
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->button(GamepadButton::North).pressed);
    EXPECT_TRUE(pad->button(GamepadButton::North).released);
    EXPECT_FALSE(pad->button(GamepadButton::North).held);
    EXPECT_TRUE(pad->button(GamepadButton::LeftTrigger).pressed);
    EXPECT_FLOAT_EQ(pad->axis(GamepadAxis::LeftTrigger), 1);
    // Edges last for one step; the trigger was not let go on the device, so it stays held.
    rig.step();
    EXPECT_FALSE(pad->button(GamepadButton::North).pressed);
    EXPECT_FALSE(pad->button(GamepadButton::LeftTrigger).pressed);
    EXPECT_TRUE(pad->button(GamepadButton::LeftTrigger).held);
}
