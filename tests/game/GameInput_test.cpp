/*
 * Feeds simulated keyboard, mouse, pad and touch events to the player scene and checks the flags,
 * look deltas and prompt texts that the input component derives from them. Events are queued on
 * the device and take effect at the next step, so tests follow the pattern of act, step, read. The
 * device last used selects a control scheme, whose index also picks the glyph in the prompts. A
 * fresh start is in the touch scheme, which is why most tests first switch to the keyboard or a
 * pad. The prompts are rebuilt when the index changes or when GenerateText is called.
 */
#include "fixtures/game/player_scene.hpp"

#include "Controllers/GameInput.hpp"
#include "Controllers/LangController.hpp"

#include <gtest/gtest.h>
#include <set>
#include <vector>

using eng::GamepadButton;
using eng::GamepadKind;
using eng::Key;

namespace {

class GameInputTest : public ::testing::Test {
protected:
    test::PlayerScene rig;
    // These two are copied out of rig by their initialisers, so they must stay declared after it:
    // members are initialised in declaration order.
    LangController* lang = rig.lang;
    GameInput* input = rig.input;

    void SetUp() override {
        // The toggle is static and outlives the fixture. It is cleared before the scene starts and
        // again in teardown, so a test that sets it cannot hold a later one in the touch scheme.
        GameInput::PersistentTouches = 0;
        rig.start();
    }
    void TearDown() override { GameInput::PersistentTouches = 0; }

    /// Leaves the touch scheme of a fresh start for the keyboard one.
    void useKeyboard() {
        rig.device.tap(Key::Escape);
        rig.step();
    }
    // Presses a button after connecting so that the pad becomes the device in use. The release
    // gets its own step, otherwise South would still be setting the run flag when the caller
    // starts. Returns the id that later press and release calls need.
    int connectPad(GamepadKind kind) {
        int pad = rig.device.connectPad(kind);
        rig.device.press(pad, GamepadButton::South);
        rig.step();
        rig.device.release(pad, GamepadButton::South);
        rig.step();
        return pad;
    }
};

using Flag = bool GameInput::*;

// Flags are named by pointers to members, so one loop can read a different field of the same
// component for each key.
struct KeyCase {
    Key key;
    Flag held;    // null: the key has no held flag
    Flag pressed; // null: the key has no pressed-this-frame flag
};

TEST_F(GameInputTest, KeyboardFlagsHeldAndPressedOnce) {
    useKeyboard();
    // The four number keys are divided between the digit row and the keypad, so both groups are
    // shown to reach the num flags.
    const std::vector<KeyCase> cases = {
        {Key::W, &GameInput::front, &GameInput::frontOnce},
        {Key::S, &GameInput::back, &GameInput::backOnce},
        {Key::D, &GameInput::right, &GameInput::rightOnce},
        {Key::A, &GameInput::left, &GameInput::leftOnce},
        {Key::Space, &GameInput::jump, nullptr},
        {Key::LeftShift, &GameInput::run, nullptr},
        {Key::Q, nullptr, &GameInput::drop},
        {Key::R, nullptr, &GameInput::reload},
        {Key::Escape, nullptr, &GameInput::pause},
        {Key::Tab, nullptr, &GameInput::tab},
        {Key::M, nullptr, &GameInput::map},
        {Key::I, nullptr, &GameInput::inv},
        {Key::F, nullptr, &GameInput::flash},
        {Key::Digit1, nullptr, &GameInput::num1},
        {Key::Keypad2, nullptr, &GameInput::num2},
        {Key::Digit3, nullptr, &GameInput::num3},
        {Key::Keypad4, nullptr, &GameInput::num4},
    };
    for (const KeyCase& c : cases) {
        // Each key goes through three frames: down, still down, and up. A held flag is true in the
        // first two, a pressed flag only in the first. Releasing the key before the next case
        // keeps its flags from mixing with those that follow.
        SCOPED_TRACE(std::string(eng::keyName(c.key)));
        rig.device.press(c.key);
        rig.step();
        // Reading through a null member pointer is undefined, so both kinds of flag are guarded
        // before use.
        if (c.held) {
            EXPECT_TRUE(input->*c.held);
        }
        if (c.pressed) {
            EXPECT_TRUE(input->*c.pressed);
        }
        rig.step(); // still held
        if (c.held) {
            EXPECT_TRUE(input->*c.held);
        }
        if (c.pressed) {
            EXPECT_FALSE(input->*c.pressed);
        }
        rig.device.release(c.key);
        rig.step();
        if (c.held) {
            EXPECT_FALSE(input->*c.held);
        }
    }
    // No key in the table sets manualFire, which the pad test maps to the right shoulder.
    EXPECT_FALSE(input->manualFire);
}

TEST_F(GameInputTest, MouseButtonsWheelAndLook) {
    useKeyboard();
    rig.device.press(eng::MouseButton::Left);
    rig.device.press(eng::MouseButton::Right);
    rig.device.moveMouse({10, -4});
    rig.device.scroll(-1);
    rig.step();
    EXPECT_TRUE(input->click);
    EXPECT_TRUE(input->clickOnce);
    EXPECT_TRUE(input->rightClick);
    // Pixels are scaled separately per axis: 10 × 0.01 = 0.1 across and -4 × 0.005 = -0.02 up and
    // down.
    EXPECT_FLOAT_EQ(input->HorizontalMouse, 0.1f);
    EXPECT_FLOAT_EQ(input->VerticalMouse, -0.02f);
    EXPECT_EQ(input->wheelAxis, -1);
    // The wheel reports a direction, not a distance: two notches give 1. The mouse did not move in
    // this frame, so the look delta falls back to 0, while the button still held keeps click but
    // loses clickOnce.
    rig.device.scroll(2);
    rig.step();
    EXPECT_TRUE(input->click);
    EXPECT_FALSE(input->clickOnce);
    EXPECT_FLOAT_EQ(input->HorizontalMouse, 0);
    EXPECT_EQ(input->wheelAxis, 1);
    // Without a new scroll the axis returns to 0, so one turn of the wheel acts for one frame.
    rig.step();
    EXPECT_EQ(input->wheelAxis, 0);
}

// Holds lists, because a pad button may drive several flags. An empty list means there is nothing
// of that kind to check.
struct PadCase {
    GamepadButton button;
    std::vector<Flag> held, pressed;
};

TEST_F(GameInputTest, PadFlagsHeldAndPressedOnce) {
    int pad = connectPad(GamepadKind::Xbox);
    const std::vector<PadCase> cases = {
        {GamepadButton::LeftStickUp, {&GameInput::front}, {&GameInput::frontOnce}},
        {GamepadButton::LeftStickDown, {&GameInput::back}, {&GameInput::backOnce}},
        {GamepadButton::LeftStickRight, {&GameInput::right}, {&GameInput::rightOnce}},
        {GamepadButton::LeftStickLeft, {&GameInput::left}, {&GameInput::leftOnce}},
        {GamepadButton::West, {&GameInput::jump}, {}},
        {GamepadButton::South, {&GameInput::run}, {}},
        {GamepadButton::East, {&GameInput::click}, {&GameInput::clickOnce}},
        {GamepadButton::LeftShoulder, {&GameInput::rightClick}, {}},
        {GamepadButton::RightShoulder, {&GameInput::manualFire}, {}},
        // One press drops and reloads.
        {GamepadButton::North, {}, {&GameInput::drop, &GameInput::reload}},
        {GamepadButton::Start, {}, {&GameInput::pause}},
        {GamepadButton::Select, {}, {&GameInput::tab}},
        {GamepadButton::DpadUp, {}, {&GameInput::num1}},
        {GamepadButton::DpadRight, {}, {&GameInput::num2}},
        {GamepadButton::DpadDown, {}, {&GameInput::num3}},
        {GamepadButton::DpadLeft, {}, {&GameInput::num4}},
    };
    // The same three frames as for the keys. Stick directions are pressed here like buttons, so
    // they too must give a held flag and a single pressed frame.
    for (const PadCase& c : cases) {
        SCOPED_TRACE(std::string(eng::gamepadButtonName(c.button)));
        rig.device.press(pad, c.button);
        rig.step();
        for (Flag f : c.held)
            EXPECT_TRUE(input->*f);
        for (Flag f : c.pressed)
            EXPECT_TRUE(input->*f);
        rig.step();
        for (Flag f : c.held)
            EXPECT_TRUE(input->*f);
        for (Flag f : c.pressed)
            EXPECT_FALSE(input->*f);
        rig.device.release(pad, c.button);
        rig.step();
        for (Flag f : c.held)
            EXPECT_FALSE(input->*f);
    }
}

TEST_F(GameInputTest, PadTriggersStepTheWheelAndTheRightStickLooksOnGameTime) {
    int pad = connectPad(GamepadKind::PlayStation);
    rig.device.press(pad, GamepadButton::LeftTrigger);
    rig.step();
    EXPECT_EQ(input->wheelAxis, -1);
    // One trigger is released and the other pressed before the same step. The axis must go
    // straight from -1 to 1, then to 0 while the trigger is still down, since a trigger counts on
    // its press and not while held.
    rig.device.release(pad, GamepadButton::LeftTrigger);
    rig.device.press(pad, GamepadButton::RightTrigger);
    rig.step();
    EXPECT_EQ(input->wheelAxis, 1);
    rig.step();
    EXPECT_EQ(input->wheelAxis, 0);

    rig.device.setStick(pad, eng::Stick::Right, {1, 1});
    rig.step();
    // The expected deltas start from the stick value that the input system reports, not from the
    // raw {1, 1} sent to the device, so the check does not depend on how the system shapes stick
    // input.
    eng::Vec2 full =
        rig.engine.system<eng::InputSystem>()->currentGamepad()->stick(eng::Stick::Right);
    // Unlike mouse pixels, the stick is a rate. It is multiplied by the frame time, with factor 2
    // across and 1.2 up and down.
    EXPECT_FLOAT_EQ(input->HorizontalMouse, 2 * full.x * test::kFrame);
    EXPECT_FLOAT_EQ(input->VerticalMouse, 1.2f * full.y * test::kFrame);
    eng::Time::setTimeScale(0);
    // The stick is still pushed over, but a stopped game clock makes the product 0.
    rig.step(2);
    EXPECT_FLOAT_EQ(input->HorizontalMouse, 0);
    EXPECT_FLOAT_EQ(input->VerticalMouse, 0);
    eng::Time::setTimeScale(1);
}

TEST_F(GameInputTest, UnmappedFlagsKeepTheirLastValueAfterASchemeChange) {
    useKeyboard();
    // M is never released in this test, so map is true when the pad takes over.
    rig.device.press(Key::M);
    rig.step();
    ASSERT_TRUE(input->map);
    int pad = rig.device.connectPad(GamepadKind::Xbox);
    rig.device.press(pad, GamepadButton::RightShoulder);
    rig.step();
    ASSERT_TRUE(input->usandoMando);
    EXPECT_TRUE(input->map); // not read from the pad
    EXPECT_TRUE(input->manualFire);
    rig.device.release(pad, GamepadButton::RightShoulder);
    rig.step();
    // Q brings the keyboard scheme back. Its frame also refreshes map, whose press is long past,
    // and clears manualFire.
    rig.device.tap(Key::Q);
    rig.step();
    ASSERT_FALSE(input->usandoMando);
    EXPECT_FALSE(input->map); // read again from the keyboard
    EXPECT_FALSE(input->manualFire);
}

TEST_F(GameInputTest, FreshStartIsTouchUntilAKeyGoesDownAndTheMouseNeverSwitches) {
    EXPECT_EQ(input->ControlIndex, 4);
    EXPECT_TRUE(input->usandoTactil);
    // The sprite number in a prompt is the control index, here 4 for touch.
    EXPECT_EQ(input->PickText, "Press <sprite=4> to pick up");
    rig.device.moveMouse({30, 30});
    // Three frames with a mouse move and a click leave the index alone. Only the key tapped
    // afterwards changes it.
    rig.device.tap(eng::MouseButton::Left);
    rig.step(3);
    EXPECT_EQ(input->ControlIndex, 4);
    rig.device.tap(Key::W);
    rig.step();
    EXPECT_EQ(input->ControlIndex, 0);
    EXPECT_FALSE(input->usandoTactil);
    EXPECT_EQ(input->PickText, "Press <sprite=0> to pick up");
}

TEST_F(GameInputTest, ControlIndexFollowsTheDeviceAndRebuildsThePrompts) {
    struct Case {
        GamepadKind kind;
        int index;
    };
    // A PlayStation pad shares index 0 with the keyboard, so usandoMando is what tells those two
    // apart.
    for (Case c : {Case{GamepadKind::PlayStation, 0}, Case{GamepadKind::Xbox, 1},
                   Case{GamepadKind::Other, 2}}) {
        SCOPED_TRACE(std::string(eng::gamepadKindName(c.kind)));
        // Each round starts again from index 0, so that the Xbox and Other pads cause a real
        // change of index.
        useKeyboard();
        // The marker shows whether the text was rebuilt: it survives unless the index changes.
        input->InteractText = "stale";
        int pad = connectPad(c.kind);
        EXPECT_TRUE(input->usandoMando);
        EXPECT_EQ(input->ControlIndex, c.index);
        EXPECT_EQ(input->CurrentInput, c.index);
        if (c.index != 0) { // the keyboard's index is 0 too: no change, no rebuild
            EXPECT_EQ(input->InteractText,
                      "Press <sprite=" + std::to_string(c.index) + "> to interact");
        }
        rig.device.disconnectPad(pad);
        rig.step();
    }
    rig.device.touchDown(1, {100, 100});
    rig.step(2); // the finger counts from the next step
    EXPECT_EQ(input->ControlIndex, 4);
    EXPECT_TRUE(input->usandoTactil);
    EXPECT_EQ(input->InteractExit, "Press <sprite=4> to exit");
    rig.device.touchUp(1);
}

TEST_F(GameInputTest, PersistentToggleKeepsTheTouchScheme) {
    // While this is 1 a key press does not leave the touch scheme. Once it is 0 the same key does,
    // which shows that the toggle was what held it.
    GameInput::PersistentTouches = 1;
    rig.device.tap(Key::W);
    rig.step(2);
    EXPECT_EQ(input->ControlIndex, 4);
    GameInput::PersistentTouches = 0;
    rig.device.tap(Key::W);
    rig.step();
    EXPECT_EQ(input->ControlIndex, 0);
}

TEST_F(GameInputTest, TouchLookZoneOwnsTheLookDeltas) {
    useKeyboard();
    // With this flag set the component leaves both deltas to whoever wrote them. Otherwise the
    // mouse move below would have replaced them with 50 × 0.01 = 0.5 and 50 × 0.005 = 0.25.
    input->modificandoManualmenteMouseInput = true;
    input->HorizontalMouse = 0.7f;
    input->VerticalMouse = -0.3f;
    rig.device.moveMouse({50, 50});
    rig.step();
    EXPECT_FLOAT_EQ(input->HorizontalMouse, 0.7f);
    EXPECT_FLOAT_EQ(input->VerticalMouse, -0.3f);
}

// Counts, from Update, the frames in which the input reads a touch.
class TouchWatcher : public eng::Behaviour {
    ENG_COMPONENT(TouchWatcher)
public:
    GameInput* input = nullptr;
    int frames = 0;
    // The flag is added as 0 or 1, so frames ends up as the number of updates that saw a touch
    // begin.
    void Update() override { frames += input->touchedThisFrame; }
    static void Reflect(eng::ClassBuilder<TouchWatcher>&) {}
};
ENG_REGISTER(TouchWatcher)

TEST_F(GameInputTest, FingerDownIsSeenInTheFrameOfTheTouch) {
    auto* watcher = rig.scene().createObject("Watcher").addComponent<TouchWatcher>();
    watcher->input = input;
    rig.step();
    rig.device.touchDown(7, {10, 10});
    rig.step(5);
    // Five frames pass with the finger down. The flag must be visible to another component's
    // Update at least once, yet last no more than two frames, so it marks the start of a touch and
    // not its duration.
    EXPECT_GE(watcher->frames, 1);
    EXPECT_LE(watcher->frames, 2);
    EXPECT_FALSE(input->touchedThisFrame);
    rig.device.touchUp(7);
}

TEST_F(GameInputTest, AnyInputCountsMovesActionsAndFingers) {
    useKeyboard();
    rig.step();
    EXPECT_FALSE(input->CualquierTecla());
    rig.device.press(Key::LeftShift);
    rig.step();
    EXPECT_TRUE(input->CualquierTecla());
    rig.device.release(Key::LeftShift);
    rig.step();
    EXPECT_FALSE(input->CualquierTecla());
    // The count is written by hand and read without a step, so the component has no chance to
    // refresh it from the device first.
    input->Touches = 1;
    EXPECT_TRUE(input->CualquierTecla());
}

TEST_F(GameInputTest, SpanishAndEnglishPromptsAsWritten) {
    useKeyboard();
    // The strings stand in the same order as the fields gathered in the loop. Some end in a space,
    // and the comparison is exact, so trimming one would fail the test.
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {0,
         {"Presiona <sprite=0> para interactuar", "Presiona <sprite=0> para recoger",
          "Presiona <sprite=0> ", "Presiona <sprite=0> para entrar",
          "Presiona <sprite=0> para abrir", "Presiona <sprite=0> para salir",
          "Manten <sprite=0> presionado ", "Presiona <sprite=0> repetidas veces "}},
        {1,
         {"Press <sprite=0> to interact", "Press <sprite=0> to pick up", "Press <sprite=0> ",
          "Press <sprite=0> to enter", "Press <sprite=0> to open", "Press <sprite=0> to exit",
          "Keep <sprite=0> pressed ", "Press <sprite=0> repeatedly "}}};
    for (const auto& [idioma, expected] : cases) {
        lang->LangIndex = idioma;
        input->GenerateText();
        EXPECT_EQ(
            (std::vector<std::string>{input->InteractText, input->PickText, input->InteractGeneric,
                                      input->InteractEnter, input->InteractOpen,
                                      input->InteractExit, input->KepPres, input->PresRep}),
            expected);
    }
}

TEST_F(GameInputTest, EveryLanguageHasItsOwnEightPromptsWithTheGlyph) {
    // With an Xbox pad in use the index is 1, so the glyph looked for is not the 0 of the
    // keyboard.
    int pad = connectPad(GamepadKind::Xbox);
    (void)pad;
    // A set drops duplicates: two languages with the same eight prompts would leave fewer than ten
    // entries at the end. The same idea is used on the prompts within one language.
    std::set<std::vector<std::string>> seen;
    for (int idioma = 0; idioma < 10; ++idioma) {
        SCOPED_TRACE(idioma);
        lang->LangIndex = idioma;
        input->GenerateText();
        std::vector<std::string> prompts = {
            input->InteractText, input->PickText,     input->InteractGeneric, input->InteractEnter,
            input->InteractOpen, input->InteractExit, input->KepPres,         input->PresRep};
        for (const std::string& p : prompts)
            EXPECT_NE(p.find("<sprite=1>"), std::string::npos) << p;
        EXPECT_EQ(std::set<std::string>(prompts.begin(), prompts.end()).size(), 8u)
            << "eight different prompts";
        seen.insert(prompts);
    }
    EXPECT_EQ(seen.size(), 10u) << "no language copies another";
}

TEST_F(GameInputTest, LanguageAloneChangesNothingUntilGenerateText) {
    useKeyboard();
    lang->LangIndex = 4;
    // Frames alone do not rebuild the prompts, so code that changes the language has to call
    // GenerateText itself.
    rig.step(3);
    EXPECT_EQ(input->PickText, "Press <sprite=0> to pick up");
    input->GenerateText();
    EXPECT_EQ(input->PickText, "Appuyez sur <sprite=0> pour ramasser");
    lang->LangIndex = 10; // no such language
    // An index past the last language leaves the previous texts standing instead of emptying them.
    input->GenerateText();
    EXPECT_EQ(input->PickText, "Appuyez sur <sprite=0> pour ramasser");
}

} // namespace
