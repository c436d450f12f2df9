// Real SDL game controllers, made with SDL's virtual joysticks (no window needed), and
// hand-made SDL events for keyboard, mouse and touch.
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/sdl_device.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using eng::GamepadButton;
using eng::GamepadKind;
using eng::Input;

namespace {

/// SDL for one test: it keeps a controller mapping, and so a name, per vendor and product
/// until SDL_Quit, so a suite-wide session would let one test's pad names leak into the next.
struct SdlSession {
    // A constructor cannot use ASSERT, so the result is kept for SetUp to check.
    int status;
    SdlSession() {
        // The hint has to be set before SDL_Init, which starts the joystick drivers that read it.
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0"); // only our virtual pads
        status = SDL_Init(SDL_INIT_GAMECONTROLLER);
    }
    ~SdlSession() { SDL_Quit(); }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

class SdlInput : public ::testing::Test {
protected:
    // The members, SDL included, are built before this runs, so a failed start is caught before
    // the test body.
    void SetUp() override { ASSERT_EQ(sdl.status, 0) << SDL_GetError(); }

    SdlSession sdl; // first, so SDL outlives the device
    eng::Engine engine;
    // This and the device are references to objects the engine holds. Initialisers run in
    // declaration order, so engine, system and device must stay in this order.
    eng::InputSystem& input = engine.addSystem(std::make_unique<eng::InputSystem>());
    // The window size serves to flip y and to scale touches, so the expected positions below
    // depend on 800 by 600.
    eng::SdlDevice& device = input.addDevice(std::make_unique<eng::SdlDevice>(800, 600));

    void TearDown() override {
        // Indices close up after each removal, so detaching index 0 until none is left removes
        // them all. The pump then lets the device handle the removals while SDL is still running.
        while (SDL_NumJoysticks() > 0)
            SDL_JoystickDetachVirtual(0);
        pump();
    }

    /// Hands SDL's queued events to the device, then runs a frame.
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            device.handleEvent(e);
        engine.step(1.f / 60.f);
    }

    // Returns the joystick's device index, or a negative value on failure. The index shifts as
    // pads come and go, unlike the instance id.
    static int attach(Uint16 vendor, Uint16 product, const char* name) {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // With the full set of axes and buttons, the SDL_CONTROLLER constants can serve as raw
        // joystick indices when a test sets state.
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.vendor_id = vendor;
        d.product_id = product;
        d.name = name;
        return SDL_JoystickAttachVirtualEx(&d);
    }

    // The virtual on-screen pad is in the list too, so it is skipped. Null means no real pad is
    // connected.
    const eng::Gamepad* realPad() {
        for (const eng::Gamepad* p : Input::gamepads())
            if (!p->isVirtual()) return p;
        return nullptr;
    }
};

// Zeroed, so fields a test leaves alone read as "not a repeat" and "not from touch".
SDL_Event event(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

} // namespace

// The cases run one at a time, each pad removed before the next is attached, so realPad() can only
// find the pad under test.
TEST_F(SdlInput, ControllerKindFromSdlTypeAndHotPlug) {
    struct Case {
        const char* name;
        Uint16 vendor, product;
        GamepadKind kind;
    } cases[] = {
        {"PS4 pad", 0x054c, 0x05c4, GamepadKind::PlayStation},
        {"PS5 pad", 0x054c, 0x0ce6, GamepadKind::PlayStation},
        {"Xbox One pad", 0x045e, 0x02ea, GamepadKind::Xbox},
        {"Xbox 360 pad", 0x045e, 0x028e, GamepadKind::Xbox},
        {"Unknown pad", 0x1234, 0x5678, GamepadKind::Other},
    };
    for (const Case& c : cases) {
        int index = attach(c.vendor, c.product, c.name);
        ASSERT_GE(index, 0) << SDL_GetError();
        // Attaching only queues an event in SDL; the device learns of the pad when the pump hands
        // it over.
        pump();
        const eng::Gamepad* pad = realPad();
        ASSERT_NE(pad, nullptr) << c.name;
        EXPECT_EQ(pad->kind(), c.kind) << c.name;
        EXPECT_EQ(pad->name(), c.name);
        EXPECT_EQ(Input::currentGamepad(), pad) << "a new pad becomes current";

        ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
        pump();
        EXPECT_EQ(realPad(), nullptr) << c.name << " is gone after removal";
        EXPECT_TRUE(Input::currentGamepad()->isVirtual());
    }
    // These types are checked through the mapping function alone, without attaching a pad.
    EXPECT_EQ(eng::gamepadKindOf(SDL_CONTROLLER_TYPE_PS3), GamepadKind::PlayStation);
    EXPECT_EQ(eng::gamepadKindOf(SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO), GamepadKind::Other);
}

// When the first pad leaves, the second moves from index 1 to 0 while its instance id stays. A
// device that looked pads up by index would drop the wrong one.
TEST_F(SdlInput, TwoPadsAreKeyedByInstanceId) {
    attach(0x054c, 0x05c4, "first");
    attach(0x045e, 0x02ea, "second");
    pump();
    device.openAttached(); // a repeat open of pads already known changes nothing
    pump();
    // Two real pads and the virtual one.
    ASSERT_EQ(Input::gamepads().size(), 3u);

    SDL_JoystickDetachVirtual(0); // the first one leaves
    pump();
    auto pads = Input::gamepads();
    ASSERT_EQ(pads.size(), 2u);
    EXPECT_EQ(pads[0]->name(), "second");
}

TEST_F(SdlInput, ButtonsAndSticksArriveThroughEvents) {
    attach(0x045e, 0x028e, "pad");
    pump();
    const eng::Gamepad* pad = realPad();
    ASSERT_NE(pad, nullptr);
    // The pad's id is SDL's instance id, which is how the test reaches the joystick behind it.
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(pad->id());
    ASSERT_NE(joy, nullptr);

    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768); // SDL: up is negative
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // Makes SDL compare the new virtual state with the old and queue events for the changes.
    SDL_JoystickUpdate();
    pump();
    EXPECT_TRUE(pad->button(GamepadButton::South).pressed);
    // A stick pushed far enough also reads as a button, with its own edges.
    EXPECT_TRUE(pad->button(GamepadButton::LeftStickUp).pressed);
    EXPECT_TRUE(pad->button(GamepadButton::RightTrigger).pressed);
    // SDL's -32768 on the y axis has to come out as +1, since the engine's y points up.
    EXPECT_NEAR(pad->stick(eng::Stick::Left).y, 1, 1e-3f);

    // Only the A button changes; the stick stays pushed, so it must read held without a second
    // press.
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickUpdate();
    pump();
    EXPECT_TRUE(pad->button(GamepadButton::South).released);
    EXPECT_TRUE(pad->button(GamepadButton::LeftStickUp).held);
    EXPECT_FALSE(pad->button(GamepadButton::LeftStickUp).pressed);
}

TEST_F(SdlInput, KeyboardIgnoresRepeats) {
    SDL_Event down = event(SDL_KEYDOWN);
    down.key.keysym.scancode = SDL_SCANCODE_W;
    device.handleEvent(down);
    engine.step(1.f / 60.f);
    EXPECT_TRUE(Input::key(eng::Key::W).pressed);
    // SDL sends further key-down events while a key is held, marked as repeats. They must not
    // produce a new press.
    down.key.repeat = 1;
    device.handleEvent(down);
    engine.step(1.f / 60.f);
    EXPECT_FALSE(Input::key(eng::Key::W).pressed);
    EXPECT_TRUE(Input::key(eng::Key::W).held);

    SDL_Event kp = event(SDL_KEYDOWN);
    kp.key.keysym.scancode = SDL_SCANCODE_KP_3;
    device.handleEvent(kp);
    SDL_Event up = event(SDL_KEYUP);
    up.key.keysym.scancode = SDL_SCANCODE_W;
    device.handleEvent(up);
    engine.step(1.f / 60.f);
    EXPECT_TRUE(Input::key(eng::Key::Keypad3).pressed);
    EXPECT_TRUE(Input::key(eng::Key::W).released);
}

TEST_F(SdlInput, MouseIsYUpAndTouchSynthesisedMouseIsDropped) {
    SDL_Event move = event(SDL_MOUSEMOTION);
    move.motion.x = 100;
    move.motion.y = 150;
    move.motion.xrel = 4;
    move.motion.yrel = 6; // SDL: down the screen
    device.handleEvent(move);
    SDL_Event wheel = event(SDL_MOUSEWHEEL);
    wheel.wheel.preciseY = -1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    device.handleEvent(wheel);
    engine.step(1.f / 60.f);
    // y is flipped within the 600 pixel height: 600 - 150 = 450. The downward motion of 6 becomes
    // -6.
    EXPECT_EQ(Input::mousePosition(), eng::Vec2(100, 450));
    EXPECT_EQ(Input::mouseDelta(), eng::Vec2(4, -6));
    EXPECT_FLOAT_EQ(Input::mouseWheel(), -1);

    SDL_Event fakeClick = event(SDL_MOUSEBUTTONDOWN);
    // SDL also makes mouse events out of touches and marks them with this id. Taking them in would
    // count one finger as both a touch and a click.
    fakeClick.button.which = SDL_TOUCH_MOUSEID;
    fakeClick.button.button = SDL_BUTTON_LEFT;
    device.handleEvent(fakeClick);
    SDL_Event fakeMove = move;
    // The copy still carries the motion of 4 and 6, so a delta of zero shows that the event was
    // dropped.
    fakeMove.motion.which = SDL_TOUCH_MOUSEID;
    device.handleEvent(fakeMove);
    Input::enableTouch();
    SDL_Event finger = event(SDL_FINGERDOWN);
    finger.tfinger.fingerId = 3;
    // Finger positions are fractions of the window from its top left: 0.25 * 800 = 200 across, and
    // (1 - 0.25) * 600 = 450 up.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    device.handleEvent(finger);
    engine.step(1.f / 60.f);
    EXPECT_FALSE(Input::mouseButton(eng::MouseButton::Left).held);
    EXPECT_EQ(Input::mouseDelta(), eng::Vec2(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).position, eng::Vec2(200, 450));

    SDL_Event lift = event(SDL_FINGERUP);
    lift.tfinger.fingerId = 3;
    device.handleEvent(lift);
    engine.step(1.f / 60.f);
    EXPECT_EQ(Input::touchCount(), 0);
}
