/*
 * Runs the UI on a scripted input device, so a press, a touch or a key travels through the input
 * service into the widgets. The second test goes the other way as well: on-screen controls turn
 * touches into the state of a virtual gamepad. Device changes take effect on the next engine step,
 * which is why each group of calls is followed by one or more steps.
 */
#include "engine/input/input_system.hpp"
#include "engine/input/on_screen_button.hpp"
#include "engine/input/on_screen_stick.hpp"
#include "engine/input/scripted_device.hpp"
#include "ui_fixture.hpp"

#include <gtest/gtest.h>

using namespace uitest;
using eng::GameObject;

namespace {

/// The UI fixture reading the input service instead of fed input.
struct Live {
    Ui u;
    // The engine owns the input system and the input system owns the device; both pointers stay
    // valid as long as the fixture does.
    eng::InputSystem* input;
    eng::ScriptedDevice* dev;
    bool locked = false;
    Live() {
        input = &u.engine.addSystem(std::make_unique<eng::InputSystem>());
        dev = &input->addDevice(std::make_unique<eng::ScriptedDevice>());
        dev->setMousePresent(true);
        dev->setKeyboardPresent(true);
        // The query captures this object, so a test can flip the flag between steps, and a Live
        // must stay where it was built.
        u.sys->setCursorLockedQuery([this] { return locked; });
    }
    void step() { u.engine.step(0.02f); }
};

} // namespace

TEST(InputAdapter, MouseTouchAndNavigationReachTheWidgets) {
    Live l;
    GameObject& c = l.u.canvas();
    ui::Button* b = l.u.button(c, "b", {100, 100});
    ui::Button* below = l.u.button(c, "below", {100, 20});
    Tally &tally = l.u.tally("tally"), &belowTally = l.u.tally("below tally");
    b->onClick.add(eng::Call(&tally, &Tally::Hit));
    below->onClick.add(eng::Call(&belowTally, &Tally::Hit));
    const int &clicks = tally.count, &belowClicks = belowTally.count;

    // The pointer rests on b for a step before the press, as a real mouse would.
    l.dev->setMousePosition({150, 120});
    l.step();
    l.dev->press(eng::MouseButton::Left);
    l.step();
    l.dev->release(eng::MouseButton::Left);
    l.step();
    EXPECT_EQ(clicks, 1);

    // While the cursor is locked the mouse sends nothing.
    l.locked = true;
    // Press and release in one go; the pointer is still over b, so the lock is what keeps the
    // count at 1.
    l.dev->tap(eng::MouseButton::Left);
    l.step();
    l.step();
    EXPECT_EQ(clicks, 1);
    l.locked = false;

    // A finger tap.
    l.dev->touchDown(5, {150, 40});
    l.input->enableTouch(true);
    l.step();
    l.dev->touchUp(5);
    l.step();
    EXPECT_EQ(belowClicks, 1);

    // Arrow keys move the selection; Enter submits.
    b->Select();
    l.dev->press(eng::Key::Down);
    l.step();
    l.dev->release(eng::Key::Down);
    EXPECT_EQ(l.u.selected(), &below->gameObject());
    l.dev->tap(eng::Key::Enter);
    l.step();
    // One click from the finger and one from Enter.
    EXPECT_EQ(belowClicks, 2);
    // The pad's south button submits, its d-pad navigates.
    int pad = l.dev->connectPad(eng::GamepadKind::Xbox);
    // Lets the new pad be seen before its first button goes down.
    l.step();
    l.dev->press(pad, eng::GamepadButton::DpadUp);
    l.step();
    l.dev->release(pad, eng::GamepadButton::DpadUp);
    EXPECT_EQ(l.u.selected(), &b->gameObject());
    l.dev->tap(pad, eng::GamepadButton::South);
    l.step();
    // The mouse click and the south button; the locked tap added nothing.
    EXPECT_EQ(clicks, 2);
}

TEST(InputAdapter, OnScreenControlsDriveTheVirtualPad) {
    Live l;
    l.input->enableTouch(true);
    GameObject& c = l.u.canvas();
    GameObject& fire = l.u.rect(c, "fire", {600, 100}, {80, 80});
    fire.addComponent<ui::Image>();
    fire.addComponent<eng::OnScreenButton>()->control = "buttonEast";
    GameObject& stickBase = l.u.rect(c, "base", {50, 50}, {200, 200});
    GameObject& knob = l.u.rect(stickBase, "knob", {75, 75}, {50, 50});
    knob.addComponent<ui::Image>();
    auto* stick = knob.addComponent<eng::OnScreenStick>();
    stick->movementRange = 50;
    l.step();
    // A reference to the live pad, read again after each change.
    const eng::Gamepad& pad = l.input->virtualGamepad();

    // The middle of the 80 px button at (600, 100).
    l.dev->touchDown(1, {640, 140});
    l.step();
    l.step();
    EXPECT_TRUE(pad.button(eng::GamepadButton::East).held);
    l.dev->touchUp(1);
    l.step();
    l.step();
    EXPECT_FALSE(pad.button(eng::GamepadButton::East).held);

    // The stick: a finger on the knob dragged 100 px right gives full right, the knob moves
    // to the edge of its range and comes back on release.
    l.dev->touchDown(2, {150, 150});
    l.step();
    l.dev->touchMove(2, {250, 150});
    l.step();
    l.step();
    EXPECT_NEAR(pad.axis(eng::GamepadAxis::LeftX), 1, 1e-4);
    // The finger goes 100 px but the range stops the knob at 50, so it ends at 75 + 50 = 125.
    EXPECT_NEAR(knob.get<ui::RectTransform>()->anchoredPosition().x, 125, 1e-3);
    l.dev->touchUp(2);
    l.step();
    l.step();
    EXPECT_NEAR(pad.axis(eng::GamepadAxis::LeftX), 0, 1e-4);
    EXPECT_NEAR(knob.get<ui::RectTransform>()->anchoredPosition().x, 75, 1e-3);
}
