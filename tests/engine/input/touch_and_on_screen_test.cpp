/*
 * Checks the on-screen button and stick, which write to the virtual gamepad, and finger tracking
 * with its landing callbacks. The control tests call the pointer handlers directly or, through
 * UiPhaseHook, inside a frame, then read the pad or what PadReader recorded in Update. The touch
 * tests queue finger changes on the scripted device, and the next step passes landings to the
 * FingerLog components subscribed to them. Both rigs build on the shared input rig and add a scene
 * to hold these components.
 */
#include "input_fixture.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/on_screen_button.hpp"
#include "engine/input/on_screen_stick.hpp"

#include <gtest/gtest.h>
#include <vector>

using eng::GamepadButton;
using eng::Input;
using eng::Vec2;

namespace {

// Reads the virtual pad in Update, as the game's input reader does.
class PadReader : public eng::Behaviour {
    ENG_COMPONENT(PadReader)
public:
    GamepadButton watch = GamepadButton::East;
    // One entry per Update, so an index counts the frames since the list was last cleared.
    std::vector<eng::ButtonState> seen;
    void Update() override { seen.push_back(Input::currentGamepad()->button(watch)); }
    static void Reflect(eng::ClassBuilder<PadReader>&) {}
};
ENG_REGISTER(PadReader)

struct OnScreenRig : test::InputRig {
    eng::GameObject* ui = nullptr;
    PadReader* reader = nullptr;
    // The first step gets Start out of the way, and the clear drops what that frame recorded, so
    // seen[0] belongs to the first frame a test steps itself.
    OnScreenRig() {
        auto scene = std::make_unique<eng::Scene>(engine, "touch");
        ui = &scene->createObject("ui");
        reader = ui->addComponent<PadReader>();
        engine.activateScene(std::move(scene));
        step(); // Start
        reader->seen.clear();
    }
    const eng::Gamepad& pad() { return input.virtualGamepad(); }
};

// Runs `fn` in the UI event phase of the next frame, where the UI calls the controls.
struct UiPhaseHook : eng::System {
    std::function<void()> fn;
    void uiEventPhase() override {
        // The exchange empties fn before calling it, so a hook runs for one frame and has to be
        // set again for the next.
        if (fn) std::exchange(fn, nullptr)();
    }
};

} // namespace

TEST(OnScreenControls, ButtonPressCountsInTheSameFrame) {
    OnScreenRig rig;
    auto& hook = rig.engine.addSystem(std::make_unique<UiPhaseHook>());
    auto* button = rig.ui->addComponent<eng::OnScreenButton>();
    button->control = "buttonEast";

    // Stored now and run inside the step, so the press arrives mid-frame, before that frame's
    // Update.
    hook.fn = [&] { button->OnPointerDown({10, 10}); };
    rig.step();
    rig.step();
    hook.fn = [&] { button->OnPointerUp({10, 10}); };
    rig.step();
    // Guards the indexing below.
    ASSERT_EQ(rig.reader->seen.size(), 3u);
    EXPECT_TRUE(rig.reader->seen[0].pressed && rig.reader->seen[0].held);
    EXPECT_TRUE(!rig.reader->seen[1].pressed && rig.reader->seen[1].held);
    EXPECT_TRUE(rig.reader->seen[2].released && !rig.reader->seen[2].held);
    EXPECT_TRUE(Input::currentGamepad()->isVirtual());

    // A quick tap inside one UI phase still reads as a press.
    hook.fn = [&] {
        button->OnPointerDown({10, 10});
        button->OnPointerUp({10, 10});
    };
    rig.step();
    EXPECT_TRUE(rig.reader->seen[3].pressed);
}

TEST(OnScreenControls, TriggerButtonDrivesItsAxis) {
    OnScreenRig rig;
    auto* next = rig.ui->addComponent<eng::OnScreenButton>();
    next->control = "rightTrigger";
    rig.step();
    // Called between frames: the pad must show the axis and the button edge at once, with no step
    // in between.
    next->OnPointerDown({0, 0});
    EXPECT_FLOAT_EQ(rig.pad().axis(eng::GamepadAxis::RightTrigger), 1);
    EXPECT_TRUE(rig.pad().button(GamepadButton::RightTrigger).pressed);
    next->OnPointerUp({0, 0});
    EXPECT_FLOAT_EQ(rig.pad().axis(eng::GamepadAxis::RightTrigger), 0);
}

TEST(OnScreenControls, StickWritesOffsetOverRangeInsideTheUnitCircle) {
    OnScreenRig rig;
    auto* stick = rig.ui->addComponent<eng::OnScreenStick>();
    stick->movementRange = 100;
    // The landing point becomes the stick's centre, and drags are measured from it. A drag to
    // (200, 250) gives (0, 50) / 100 = (0, 0.5). A drag to (300, 300) gives (1, 1), which is
    // longer than 1 and is scaled back to (0.70711, 0.70711).
    stick->OnPointerDown({200, 200});
    struct Case {
        Vec2 to, raw;
    } cases[] = {
        {{200, 250}, {0, 0.5f}},
        {{200, 400}, {0, 1}},               // clamped to the range
        {{300, 300}, {0.70711f, 0.70711f}}, // onto the unit circle
        {{150, 200}, {-0.5f, 0}},
    };
    for (const Case& c : cases) {
        stick->OnDrag(c.to);
        EXPECT_NEAR(rig.pad().axis(eng::GamepadAxis::LeftX), c.raw.x, 1e-4f);
        EXPECT_NEAR(rig.pad().axis(eng::GamepadAxis::LeftY), c.raw.y, 1e-4f);
        // The knob drawn on screen obeys the same limit; the extra 0.001 allows for rounding.
        EXPECT_LE(glm::length(stick->knobOffset()), 100.001f);
    }
    // Starts a new frame with the stick held left, so the push upward below is a fresh press of
    // the up direction.
    rig.step();
    stick->OnDrag({200, 300});
    EXPECT_TRUE(rig.pad().button(GamepadButton::LeftStickUp).pressed);
    // Lifting centres the stick wherever the pointer is, although (200, 300) is a full push
    // upward.
    stick->OnPointerUp({200, 300});
    EXPECT_EQ(rig.pad().stick(eng::Stick::Left), Vec2(0));
    EXPECT_EQ(stick->knobOffset(), Vec2(0));
    EXPECT_TRUE(rig.pad().button(GamepadButton::LeftStickUp).released);
}

TEST(OnScreenControls, DisablingAHeldControlReleasesIt) {
    OnScreenRig rig;
    auto* run = rig.ui->addComponent<eng::OnScreenButton>(); // buttonSouth by default
    auto* stick = rig.ui->addComponent<eng::OnScreenStick>();
    rig.step();
    run->OnPointerDown({0, 0});
    stick->OnPointerDown({0, 0});
    stick->OnDrag({0, 50});
    ASSERT_TRUE(rig.pad().button(GamepadButton::South).held);
    // No pointer-up follows, so disabling has to release both controls itself; otherwise the pad
    // would stay pressed. The checks come without a step, so the release is immediate.
    rig.ui->SetActive(false);
    EXPECT_FALSE(rig.pad().button(GamepadButton::South).held);
    EXPECT_EQ(rig.pad().stick(eng::Stick::Left), Vec2(0));
}

TEST(OnScreenControls, UnknownControlIsReportedOnce) {
    OnScreenRig rig;
    auto* b = rig.ui->addComponent<eng::OnScreenButton>();
    b->control = "buttonMiddle";
    // The count is shared by the whole process, so the test compares against its value here.
    int errors = eng::Log::errorCount();
    b->OnPointerDown({0, 0});
    b->OnPointerUp({0, 0});
    // Press and release both meet the unknown name, but just one error may be logged.
    EXPECT_EQ(eng::Log::errorCount(), errors + 1);
    EXPECT_FALSE(rig.pad().anyActuated());
}

// Subscribes to finger landings and records each one with the frame phase it came in.
class FingerLog : public eng::Behaviour {
    ENG_COMPONENT(FingerLog)
public:
    // Set by a test to a variable that its phase observer updates; while null, phases are not
    // recorded.
    const eng::FramePhase* now = nullptr;
    std::vector<int> landed;
    std::vector<eng::FramePhase> phases;
    // Zero means there is nothing to remove.
    int unsubscribes = 0; // a token Landed removes, as a handler may during delivery
    void Landed(int finger) {
        landed.push_back(finger);
        if (now) phases.push_back(*now);
        if (unsubscribes) Input::removeFingerDown(unsubscribes);
    }
    static void Reflect(eng::ClassBuilder<FingerLog>& c) { c.method("Landed", &FingerLog::Landed); }
};
ENG_REGISTER(FingerLog)

struct FingerRig : test::InputRig {
    eng::Scene* scene = nullptr;
    // The first call creates and activates the scene, and later calls add objects to it. The
    // engine owns the scene; the rig keeps a plain pointer.
    FingerLog* log(const char* name) {
        if (!scene) {
            auto s = std::make_unique<eng::Scene>(engine, "fingers");
            scene = s.get();
            engine.activateScene(std::move(s));
        }
        return scene->createObject(name).addComponent<FingerLog>();
    }
};

TEST(Touch, FingerDownsReachSubscribersInTheInputPhase) {
    FingerRig rig;
    eng::FramePhase now = eng::FramePhase::Input;
    // The observer and the log share this local variable, so a landing is stored with the phase
    // running at that moment.
    rig.engine.setPhaseObserver([&](eng::FramePhase p) { now = p; });
    FingerLog* log = rig.log("reader");
    log->now = &now;
    int token = Input::onFingerDown(eng::Call(log, &FingerLog::Landed));

    rig.device.touchDown(1, {5, 5});
    rig.step();
    EXPECT_TRUE(log->landed.empty()) << "tracking is off until enabled";
    EXPECT_EQ(Input::touchCount(), 0);

    Input::enableTouch();
    rig.device.touchDown(2, {6, 6});
    rig.device.touchDown(3, {7, 7});
    rig.device.touchUp(3); // landed and lifted within the frame: delivered, not counted
    rig.step();
    EXPECT_EQ(log->landed, (std::vector<int>{2, 3}));
    EXPECT_EQ(log->phases,
              (std::vector<eng::FramePhase>{eng::FramePhase::Input, eng::FramePhase::Input}));
    // Finger 1 landed before tracking was enabled. It is still down and so is counted, though its
    // landing was not delivered.
    EXPECT_EQ(Input::touchCount(), 2); // fingers 1 and 2

    rig.device.touchMove(2, {9, 2});
    rig.step();
    EXPECT_EQ(log->landed.size(), 2u); // no repeat for fingers that stay down
    // Touches are in order of landing, so index 1 is finger 2. Its delta is (9, 2) - (6, 6) = (3,
    // -4).
    ASSERT_EQ(Input::touch(1).id, 2);
    EXPECT_EQ(Input::touch(1).delta, Vec2(3, -4));
    EXPECT_FALSE(Input::touch(1).began);
    Input::removeFingerDown(token);
    rig.device.touchDown(4, {0, 0});
    rig.step();
    EXPECT_EQ(log->landed.size(), 2u);
}

TEST(Touch, SubscriberMayUnsubscribeAnotherDuringDelivery) {
    FingerRig rig;
    Input::enableTouch();
    FingerLog* first = rig.log("first");
    FingerLog* second = rig.log("second");
    Input::onFingerDown(eng::Call(first, &FingerLog::Landed));
    // The second subscriber comes after the first, so its token is removed before its turn in the
    // same delivery. The removal must take effect at once, not from the next landing.
    first->unsubscribes = Input::onFingerDown(eng::Call(second, &FingerLog::Landed));
    rig.device.touchDown(1, {0, 0});
    rig.step();
    EXPECT_EQ(first->landed.size(), 1u);
    EXPECT_TRUE(second->landed.empty()) << "was removed";
}

TEST(Touch, SubscriberDestroyedWithoutUnsubscribingIsDropped) {
    FingerRig rig;
    Input::enableTouch();
    FingerLog* gone = rig.log("gone");
    FingerLog* kept = rig.log("kept");
    Input::onFingerDown(eng::Call(gone, &FingerLog::Landed));
    Input::onFingerDown(eng::Call(kept, &FingerLog::Landed));
    // The subscription is left in place on purpose. The step that follows lets the destruction
    // finish before any finger lands.
    rig.scene->destroy(gone->gameObject());
    rig.step();
    int warnings = 0;
    // Counts warnings and errors during the two landings. The sink refers to a local variable, so
    // the old one is put back before the test ends.
    auto old = eng::Log::setSink([&](eng::LogLevel l, const std::string&) {
        if (l >= eng::LogLevel::Warning) ++warnings;
    });
    rig.device.touchDown(1, {0, 0});
    rig.step();
    rig.device.touchDown(2, {0, 0});
    rig.step();
    eng::Log::setSink(old);
    EXPECT_EQ(kept->landed, (std::vector<int>{1, 2}));
    EXPECT_EQ(warnings, 0) << "a gone subscriber is not called at all";
}
