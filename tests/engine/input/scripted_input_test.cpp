/*
 * Drives the input system from a scripted device and checks what game code reads through the
 * static Input calls. Device calls made between frames take effect at the next step, which turns
 * them into pressed, held and released flags and into that frame's mouse motion. Most tests read
 * the state after the step, while KeyWatcher reads it from Update inside the frame.
 */
#include "input_fixture.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using eng::Input;
using eng::Key;
using eng::MouseButton;

namespace {

// Counts, from Update, the frames in which W reads pressed / held / released.
class KeyWatcher : public eng::Behaviour {
    ENG_COMPONENT(KeyWatcher)
public:
    int pressed = 0, held = 0, released = 0;
    void Update() override {
        eng::ButtonState s = Input::key(Key::W);
        // A bool adds 0 or 1, so an edge that lasted two frames would be counted twice.
        pressed += s.pressed;
        held += s.held;
        released += s.released;
    }
    static void Reflect(eng::ClassBuilder<KeyWatcher>&) {}
};
ENG_REGISTER(KeyWatcher)

std::string states(eng::ButtonState s) {
    // "HP-" is the first frame of a hold, "--R" the frame of release.
    return std::string(s.held ? "H" : "-") + (s.pressed ? "P" : "-") + (s.released ? "R" : "-");
}

} // namespace

TEST(ScriptedInput, KeyEdgesLastExactlyOneFrame) {
    test::InputRig rig;
    std::vector<std::string> seen;
    auto frame = [&] {
        rig.step();
        seen.push_back(states(Input::key(Key::W)));
    };
    rig.device.press(Key::W);
    frame();
    frame();
    frame();
    rig.device.release(Key::W);
    frame();
    frame();
    rig.device.tap(Key::W); // down and up between two updates
    frame();
    frame();
    // The tap gives "-PR": both edges show in one frame, but the key is already up, so it does not
    // read held.
    EXPECT_EQ(seen, (std::vector<std::string>{"HP-", "H--", "H--", "--R", "---", "-PR", "---"}));
}

TEST(ScriptedInput, ComponentSeesEachPressOnceWhileHeld) {
    test::InputRig rig;
    auto scene = std::make_unique<eng::Scene>(rig.engine, "watch");
    // The pointer stays valid after the move below, which hands over the scene without relocating
    // it.
    auto* watcher = scene->createObject("watcher").addComponent<KeyWatcher>();
    rig.engine.activateScene(std::move(scene));
    rig.step(); // Start
    rig.device.press(Key::W);
    rig.step(10);
    rig.device.release(Key::W);
    rig.step(3);
    rig.device.press(Key::W);
    rig.step();
    // Ten frames down, three up, one down again: two presses, 10 + 1 held frames and one release.
    EXPECT_EQ(watcher->pressed, 2);
    EXPECT_EQ(watcher->held, 11);
    EXPECT_EQ(watcher->released, 1);
}

TEST(ScriptedInput, AnyKeyAndMouseAreFrameScoped) {
    test::InputRig rig;
    rig.device.press(Key::Space);
    rig.device.press(MouseButton::Left);
    // Motions within a frame add up: (3, -2) + (1, 1) = (4, -1).
    rig.device.moveMouse({3, -2});
    rig.device.moveMouse({1, 1});
    rig.device.scroll(-1);
    rig.device.setMousePosition({100, 50});
    rig.step();
    EXPECT_TRUE(Input::anyKeyPressed());
    EXPECT_TRUE(Input::mouseButton(MouseButton::Left).pressed);
    EXPECT_EQ(Input::mouseDelta(), eng::Vec2(4, -1));
    EXPECT_FLOAT_EQ(Input::mouseWheel(), -1);
    EXPECT_EQ(Input::mousePosition(), eng::Vec2(100, 50));

    rig.step(); // still held, but nothing new: motion and wheel do not carry over
    EXPECT_FALSE(Input::anyKeyPressed());
    EXPECT_TRUE(Input::key(Key::Space).held);
    EXPECT_TRUE(Input::mouseButton(MouseButton::Left).held);
    EXPECT_FALSE(Input::mouseButton(MouseButton::Left).pressed);
    EXPECT_EQ(Input::mouseDelta(), eng::Vec2(0));
    EXPECT_FLOAT_EQ(Input::mouseWheel(), 0);
    EXPECT_EQ(Input::mousePosition(), eng::Vec2(100, 50));
}

TEST(ScriptedInput, ThePointerIsWhereTheLastDeviceToPlaceItPutIt) {
    // A script drives the pointer in a window whose real mouse moved once and then lay still.
    test::InputRig rig;
    // Added after the rig's device, yet it must not win for that reason: the latest placement
    // decides.
    auto& real = rig.input.addDevice(std::make_unique<eng::ScriptedDevice>());
    real.setMousePosition({640, 360});
    rig.step();
    EXPECT_EQ(Input::mousePosition(), eng::Vec2(640, 360));
    // The other device still has its old position, and that must not override this new one.
    rig.device.setMousePosition({227, 513});
    rig.step();
    EXPECT_EQ(Input::mousePosition(), eng::Vec2(227, 513));
    rig.step(3);
    EXPECT_EQ(Input::mousePosition(), eng::Vec2(227, 513)) << "kept while nothing moves it";
    real.setMousePosition({10, 20});
    rig.step();
    EXPECT_EQ(Input::mousePosition(), eng::Vec2(10, 20));
}

TEST(ScriptedInput, DevicePresenceAndNeutralReadsWithoutSystem) {
    {
        test::InputRig rig;
        rig.step();
        EXPECT_TRUE(Input::keyboardPresent());
        rig.device.setKeyboardPresent(false);
        rig.device.setMousePresent(false);
        rig.step();
        EXPECT_FALSE(Input::keyboardPresent());
        EXPECT_FALSE(Input::mousePresent());
    }
    // Built after the block above has closed, so the rig's engine and its input system are gone by
    // now.
    eng::Engine bare; // no input system: every read is neutral
    EXPECT_FALSE(Input::key(Key::W).held);
    EXPECT_FALSE(Input::keyboardPresent());
    EXPECT_EQ(Input::currentGamepad(), nullptr);
    EXPECT_EQ(Input::touchCount(), 0);
}
