// The on-screen touch controls in the player fixture, driven by scripted fingers through the
// event system and the virtual gamepad: which controls show in each game state, the
// persistent toggle, the look zone, and two fingers at once.
#include "fixtures/game/player_scene.hpp"

#include "Armas/RevolverScript.hpp"
#include "Armas/RifleScript.hpp"
#include "Objetos e Inventario/AnalgesicosScript.hpp"
#include "Objetos e Inventario/CruzScript.hpp"
#include "Objetos e Inventario/ObjetoLanzableScript.hpp"
#include "OnScreenButtonPersistent/PersistentOnScreenButton.hpp"
#include "OnScreenCamRotator.hpp"
#include "TouchControlsScript.hpp"

#include "engine/core/time.hpp"
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>
#include <set>

namespace {

using Names = std::set<std::string>;

// The touch fixture, started, in the touch scheme of a fresh start.
class TouchRig {
public:
    // Declared first because the pointers below are looked up in it while the members are being
    // initialised. They point into this scene and are valid only as long as it is.
    test::PlayerScene rig{"touch"};
    TouchControlsScript* touch = &rig.get<TouchControlsScript>("touchCanvas");
    GameInput* input = rig.input;
    MasterPlayer* master = rig.master;
    OnScreenCamRotator* look = &rig.get<OnScreenCamRotator>("touchCamZone");
    PersistentOnScreenButton* run = &rig.get<PersistentOnScreenButton>("touchRun");
    eng::ui::Image* runImage = &rig.get<eng::ui::Image>("touchRun");

    // Starts the scene and runs two frames, so the tests begin with the controls already showing
    // for a player on foot.
    TouchRig() {
        rig.start();
        rig.step(2);
    }
    // The time scale is global and outlives the scene. Tests that pause or slow time would
    // otherwise hand their scale to the next one.
    ~TouchRig() { eng::Time::setTimeScale(1); }

    /// The controls whose image is enabled, by name; a control's symbol shows with it.
    Names shown() {
        // Collects object names such as "Run", not the ids such as "touchRun" used for lookups. On
        // the way it checks that a text child is enabled exactly when its control is; that check
        // is not fatal, so the set is still completed.
        Names out;
        for (eng::ui::Image* c : touch->Controles()) {
            if (c->enabled()) out.insert(c->gameObject().name());
            for (eng::Transform* t : c->transform().children())
                if (auto* simbolo = t->gameObject().get<eng::ui::Text>()) {
                    EXPECT_EQ(simbolo->enabled(), c->enabled()) << c->gameObject().name();
                }
        }
        return out;
    }

    /// The centre of a widget in screen pixels.
    eng::Vec2 centre(const std::string& id) {
        // Corners 0 and 2 are diagonal opposites, so half their sum is the middle of the
        // rectangle.
        auto c = rig.get<eng::ui::RectTransform>(id).worldCorners();
        return (eng::Vec2(c[0]) + eng::Vec2(c[2])) * 0.5f;
    }
    /// A point on the screen as fractions of its size.
    eng::Vec2 at(float fx, float fy) { return {1280 * fx, 720 * fy}; }

    /// A finger down at `p` and moved past the drag threshold: a look drag has begun, with no
    /// turn yet. Returns where the finger is.
    eng::Vec2 beginDrag(int finger, eng::Vec2 p) {
        // Press and move need separate frames, the first to register the finger and the second to
        // cross the threshold. Those 20 pixels are used up in starting the drag and give no turn,
        // so later moves can be measured exactly.
        rig.device.touchDown(finger, p);
        rig.step();
        rig.device.touchMove(finger, p += eng::Vec2(20, 0));
        rig.step();
        return p;
    }
    /// The finger moved by `d` for one frame.
    void drag(int finger, eng::Vec2& p, eng::Vec2 d) {
        // The device takes absolute positions, so the caller's point is advanced by reference and
        // successive drags add up.
        rig.device.touchMove(finger, p += d);
        rig.step();
    }

    // The frame between press and release lets the button see the finger down. The control must be
    // showing, or the touch has nothing to land on.
    void tap(const std::string& id, int finger = 1) {
        rig.device.touchDown(finger, centre(id));
        rig.step();
        rig.device.touchUp(finger);
        rig.step();
    }

    /// An item in the first slot and in the hands, carrying component C (none for void).
    template <typename C = void> void hold() {
        // Fills the inventory fields directly instead of picking the item up. ActiveSlot is 1 for
        // the item at Slot[0], and currentObj must name the same item. The closing frame lets the
        // controls react.
        eng::GameObject& item = rig.make("Objeto");
        if constexpr (!std::is_void_v<C>) item.addComponent<C>();
        rig.inv->Slot[0] = &item;
        rig.inv->ActiveSlot = 1;
        rig.inv->currentObj = &item;
        rig.step();
    }
};

// Inheriting the rig gives each test its own started scene and lets its body use the rig's members
// directly.
class TouchControlsTest : public ::testing::Test, public TouchRig {};

// The baseline set: the other touch states on foot are written as differences from it.
const Names OnFoot = {"CamZone", "Move",  "MoveZone", "Run",      "Jump",
                      "Extra",   "Pause", "Next",     "Previous", "Interact"};

// Additions come before removals, so a name in both lists ends up absent. Removing a name that is
// not there does nothing.
Names with(Names base, std::initializer_list<const char*> plus,
           std::initializer_list<const char*> minus = {}) {
    for (const char* p : plus)
        base.insert(p);
    for (const char* m : minus)
        base.erase(m);
    return base;
}

struct VisibilityCase {
    const char* state;
    // A plain function pointer, so a state can be a static function or one instance of a template
    // such as cure<CruzScript>.
    void (*set)(TouchRig&);
    Names expected;
};

struct States {
    static void keyboard(TouchRig& t) { t.rig.useKeyboard(); }
    static void gamepad(TouchRig& t) {
        // A button is pressed and let go as well, so the scheme changes through real gamepad input
        // and nothing stays held when the controls are read.
        int pad = t.rig.device.connectPad(eng::GamepadKind::Xbox);
        t.rig.device.press(pad, eng::GamepadButton::DpadLeft);
        t.rig.step();
        t.rig.device.release(pad, eng::GamepadButton::DpadLeft);
        t.rig.step();
    }
    static void keyboardScreenOpen(TouchRig& t) {
        keyboard(t);
        t.rig.device.tap(eng::Key::Tab);
        t.rig.seconds(0.5f); // it opens behind a quick fade
    }
    static void onFoot(TouchRig&) {}
    static void lamp(TouchRig& t) { t.hold(); }
    // A held cure or throwable turns the ray off; the button stays for using the item.
    template <typename C> static void cure(TouchRig& t) {
        // Interact is still expected with the ray off, so it can only be showing because of the
        // held item. This separates these items from firearms, which do not keep the button.
        t.hold<C>();
        t.rig.ray->PuedeInteractuar = false;
        t.rig.step();
    }
    template <typename C> static void firearm(TouchRig& t) { t.hold<C>(); }
    static void aiming(TouchRig& t) {
        // The rifle has to be in the hands first: the Aim button that is tapped next shows only
        // with a firearm.
        t.hold<RifleScript>();
        t.tap("touchAim");
    }
    static void strangled(TouchRig& t) {
        // Sets by hand what being strangled does to the player, with no enemy in the scene. Only
        // Interact and Pause should be left.
        t.master->DesactivarCamMov();
        t.master->DesactivarInteraccion(false);
        t.master->estrangulado = true;
        t.rig.step();
    }
    static void screenOpen(TouchRig& t) {
        // Opened through its own button, then given half a second because the screen appears
        // behind a fade.
        t.tap("touchExtra");
        t.rig.seconds(0.5f);
    }
    static void paused(TouchRig& t) {
        // Zero time scale is the whole of the pause here; the frame still runs, and the controls
        // must hide in it.
        eng::Time::setTimeScale(0);
        t.rig.step();
    }
    static void dead(TouchRig& t) {
        t.master->Muerto = true;
        t.rig.step();
    }
    static void invisible(TouchRig& t) {
        t.master->esVisible = false;
        t.rig.step();
    }
};

TEST(TouchVisibility, EachGameStateShowsOnlyItsControls) {
    using S = States;
    const VisibilityCase cases[] = {
        {"keyboard scheme", S::keyboard, {}},
        {"gamepad scheme", S::gamepad, {}},
        {"keyboard with the in-game screen open", S::keyboardScreenOpen, {"Extra"}},
        {"touch, on foot, empty hands", S::onFoot, OnFoot},
        {"holding a plain item", S::lamp, with(OnFoot, {"Drop"})},
        {"holding painkillers", S::cure<AnalgesicosScript>, with(OnFoot, {"Drop"})},
        {"holding a throwable", S::cure<ObjetoLanzableScript>, with(OnFoot, {"Drop"})},
        {"holding the cross", S::cure<CruzScript>, with(OnFoot, {"Drop"})},
        {"holding the revolver", S::firearm<RevolverScript>, with(OnFoot, {"Drop", "Aim"})},
        {"holding the rifle", S::firearm<RifleScript>, with(OnFoot, {"Drop", "Aim"})},
        {"aiming the rifle", S::aiming, with(OnFoot, {"Aim", "Fire", "Reload"})},
        {"strangled", S::strangled, {"Interact", "Pause"}},
        {"in-game screen open", S::screenOpen, {"Extra"}},
        {"paused", S::paused, {}},
        {"dead", S::dead, {}},
        {"invisible", S::invisible, {}},
    };
    for (const VisibilityCase& c : cases) {
        SCOPED_TRACE(c.state);
        // A new rig for each row, since states leave behind a scheme, held items or a stopped
        // clock. Its destructor restores the time scale before the next row starts.
        TouchRig t;
        c.set(t);
        t.rig.step();
        EXPECT_EQ(t.shown(), c.expected);
    }
}

TEST_F(TouchControlsTest, WithoutTheRayOrAnItemToUseThereIsNoInteractButton) {
    rig.ray->PuedeInteractuar = false;
    rig.step();
    EXPECT_EQ(shown(), with(OnFoot, {}, {"Interact"}));
    // Drop and Aim appear but Interact stays away, the opposite of a cure or throwable held with
    // the ray off.
    hold<RevolverScript>(); // a firearm does not take over the action button
    EXPECT_EQ(shown(), with(OnFoot, {"Drop", "Aim"}, {"Interact"}));
}

TEST_F(TouchControlsTest, EachControlDrivesItsAction) {
    struct Row {
        const char* id;
        // Pointer to a member of GameInput, so one loop can press different buttons and read the
        // matching flag of the same input object.
        bool GameInput::*flag;
    } rows[] = {{"touchInteract", &GameInput::click},
                {"touchJump", &GameInput::jump},
                {"touchPause", &GameInput::pause}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        rig.device.touchDown(1, centre(r.id));
        rig.step();
        EXPECT_TRUE(input->*r.flag);
        rig.device.touchUp(1);
        rig.step(2);
        EXPECT_FALSE(input->*r.flag);
        eng::Time::setTimeScale(1); // the pause button stops nothing here, but be sure
    }
    // Drop shows only while something is held, so the item must come before the touch.
    hold();
    rig.device.touchDown(1, centre("touchDrop"));
    rig.step();
    EXPECT_TRUE(input->drop);
    EXPECT_TRUE(input->reload) << "drop and reload share the north button";
    rig.device.touchUp(1);
    // A frame with the finger up separates the touches; without it, the next press would not be a
    // new one.
    rig.step();
    rig.device.touchDown(1, centre("touchNext"));
    rig.step();
    EXPECT_EQ(input->wheelAxis, 1);
    rig.device.touchUp(1);
    rig.step();
    rig.device.touchDown(1, centre("touchPrevious"));
    rig.step();
    EXPECT_EQ(input->wheelAxis, -1);
}

TEST_F(TouchControlsTest, APersistentButtonTogglesTintsAndHoldsTheTouchScheme) {
    // Copied before the tap, because the tint changes the image's own colour and the test later
    // expects this exact value back.
    const eng::Color base = runImage->color;
    tap("touchRun");
    EXPECT_TRUE(run->isActive);
    EXPECT_TRUE(input->run) << "on with no finger down";
    EXPECT_EQ(GameInput::PersistentTouches, 1);
    // Red, green and blue are halved while alpha is kept, so the button darkens without becoming
    // more transparent.
    EXPECT_EQ(runImage->color, eng::Color(base.r / 2, base.g / 2, base.b / 2, base.a));

    rig.device.tap(eng::Key::W); // a key does not leave the scheme while a button is on
    rig.step(2);
    // 4 is the touch scheme and 0, expected at the end, the keyboard. The same W key is ignored
    // while the count is 1 and switches the scheme once it is 0.
    EXPECT_EQ(input->ControlIndex, 4);

    rig.device.touchDown(1, centre("touchRun")); // off on the press
    rig.step();
    EXPECT_FALSE(run->isActive);
    EXPECT_EQ(runImage->color, base);
    EXPECT_EQ(GameInput::PersistentTouches, 1) << "taken back one frame later";
    rig.device.touchUp(1);
    rig.step();
    EXPECT_FALSE(input->run);
    EXPECT_EQ(GameInput::PersistentTouches, 0);
    rig.device.tap(eng::Key::W);
    rig.step(2);
    EXPECT_EQ(input->ControlIndex, 0);
}

TEST_F(TouchControlsTest, APersistentButtonTurnedOffWhileTimeStandsStillIsStillCounted) {
    tap("touchRun");
    eng::Time::setTimeScale(0);
    // Called directly because stopped time hides the controls, so a finger could not reach the
    // button. The count must still come back, which means its one-frame delay cannot rest on
    // scaled time.
    run->OnPointerDown({0, 0});
    rig.step(2);
    EXPECT_EQ(GameInput::PersistentTouches, 0);
}

TEST_F(TouchControlsTest, APersistentButtonDisabledWhileOnOrPendingGivesItsCountBack) {
    tap("touchRun");
    // Checked with no frame in between: disabling must give the count back at once, since a
    // disabled object gets no later update to do it in.
    run->gameObject().SetActive(false);
    EXPECT_EQ(GameInput::PersistentTouches, 0);
    EXPECT_FALSE(run->isActive);
    run->gameObject().SetActive(true);
    tap("touchRun");
    // Here the button is already off but its count is still owed. Disabling must settle that debt
    // exactly once, leaving 0 and not -1.
    run->OnPointerDown({0, 0}); // off, its count due next frame
    run->gameObject().SetActive(false);
    rig.step(2);
    EXPECT_EQ(GameInput::PersistentTouches, 0);
}

TEST_F(TouchControlsTest, APlainButtonIsHeldOnlyWhileTouched) {
    auto& jump = rig.get<PersistentOnScreenButton>("touchJump");
    // A precondition: the same component serves both kinds of button, and only this flag separates
    // them. A plain one must never add to the persistent count.
    EXPECT_FALSE(jump.persistent);
    rig.device.touchDown(1, centre("touchJump"));
    rig.step();
    EXPECT_TRUE(input->jump);
    rig.device.touchUp(1);
    rig.step();
    EXPECT_FALSE(input->jump);
    EXPECT_EQ(GameInput::PersistentTouches, 0);
}

TEST(PersistentTouches, ASceneLoadStartsTheCountAtZero) {
    // The count is static and shared by all scenes, so it is cleared first to make the 1 expected
    // below come from this scene alone.
    GameInput::PersistentTouches = 0;
    {
        test::PlayerScene before{"touch"};
        before.start();
        auto& run = before.get<PersistentOnScreenButton>("touchRun");
        run.OnPointerDown({0, 0});
        before.step();
        ASSERT_EQ(GameInput::PersistentTouches, 1);
        run.persistent = false; // left on, as if the scene went away with it
    }
    // Set after the first scene is gone, so the zero expected later must come from starting the
    // second. A leftover count would hold the touch scheme and block the switch to the keyboard.
    GameInput::PersistentTouches = 2; // a count left by the scene before
    test::PlayerScene after{"touch"};
    after.start();
    EXPECT_EQ(GameInput::PersistentTouches, 0);
    after.useKeyboard();
    EXPECT_EQ(after.input->ControlIndex, 0);
}

// ---- the look zone ----

TEST_F(TouchControlsTest, DraggingTheLookZoneGivesPixelsPerFrameOverAHundred) {
    eng::Vec2 p = beginDrag(1, at(0.6f, 0.6f));
    EXPECT_TRUE(look->Tocando);
    EXPECT_TRUE(input->modificandoManualmenteMouseInput);
    EXPECT_FLOAT_EQ(input->HorizontalMouse, 0);
    const eng::Vec2 steps[] = {{30, 10}, {-12, 4}, {0, -25}};
    for (eng::Vec2 d : steps) {
        // The turn is the frame's movement in pixels divided by 100: {30, 10} gives 0.3 and 0.1,
        // and {-12, 4} gives -0.12 and 0.04. Each frame replaces the last value instead of adding
        // to it.
        drag(1, p, d);
        EXPECT_FLOAT_EQ(input->HorizontalMouse, d.x / 100);
        EXPECT_FLOAT_EQ(input->VerticalMouse, d.y / 100);
    }
    rig.step(); // a finger held still: no turn
    EXPECT_FLOAT_EQ(input->HorizontalMouse, 0);
    EXPECT_FLOAT_EQ(input->VerticalMouse, 0);
    // Leaves a turn of 0.4 standing just before the lift, so the zero afterwards shows that the
    // release clears it.
    drag(1, p, {40, 0});
    rig.device.touchUp(1);
    rig.step();
    EXPECT_FALSE(look->Tocando);
    EXPECT_FLOAT_EQ(input->HorizontalMouse, 0);
    EXPECT_FALSE(input->modificandoManualmenteMouseInput);
}

TEST_F(TouchControlsTest, TheDeltasDoNotDependOnTheFrameTimeOrTimeScale) {
    eng::Time::setTimeScale(0.25f);
    eng::Vec2 p = beginDrag(1, at(0.7f, 0.5f));
    rig.device.touchMove(1, p += eng::Vec2(50, 0));
    // A slow frame of 0.1 seconds at quarter speed. 50 pixels still give 0.5; scaling by either
    // time would change the result.
    rig.engine.step(0.1f);
    EXPECT_FLOAT_EQ(input->HorizontalMouse, 0.5f);
}

TEST_F(TouchControlsTest, TheTransparentPartOfTheLookZoneTurnsNothing) {
    eng::Vec2 p = at(0.3f, 0.7f); // left of the zone's opaque part, clear of the stick
    rig.device.touchDown(1, p);
    rig.step();
    // Three moves of 30 pixels, well past the drag threshold, so the lack of a turn is due to
    // where the finger went down and not to a short drag.
    for (int i = 0; i < 3; ++i)
        drag(1, p, {30, 0});
    EXPECT_FALSE(look->Tocando);
    EXPECT_FLOAT_EQ(input->HorizontalMouse, 0);
}

TEST_F(TouchControlsTest, ANewTouchStartsWhereItGoesDown) {
    eng::Vec2 p = beginDrag(1, at(0.6f, 0.5f));
    // The first finger ends at x 848 and the second lands at x 1024. Measuring from the old
    // position would give a false turn of 1.76, so the new touch must start from its own point.
    rig.device.touchMove(1, p += eng::Vec2(60, 0)); // moved and lifted in one frame
    rig.device.touchUp(1);
    rig.step();
    rig.device.touchDown(2, at(0.8f, 0.3f));
    rig.step();
    EXPECT_TRUE(look->Tocando);
    EXPECT_FLOAT_EQ(input->HorizontalMouse, 0);
    EXPECT_FLOAT_EQ(input->VerticalMouse, 0);
}

TEST_F(TouchControlsTest, AFingerLiftedWhileTheZoneIsHiddenStillEndsTheTouch) {
    eng::Vec2 p = beginDrag(1, at(0.6f, 0.5f));
    drag(1, p, {30, 0});
    eng::Time::setTimeScale(0); // paused: every control hides
    rig.step();
    // Makes sure the zone really is hidden; otherwise the lift below would test only the ordinary
    // release.
    ASSERT_FALSE(touch->CamZone->enabled());
    rig.device.touchUp(1);
    rig.step();
    EXPECT_FALSE(look->Tocando);
    EXPECT_FLOAT_EQ(input->HorizontalMouse, 0);
    EXPECT_FALSE(input->modificandoManualmenteMouseInput);

    eng::Time::setTimeScale(1);
    rig.step();
    // A new touch after the pause must work normally, which also sets up the second case: a drag
    // in progress when the object is deactivated.
    p = beginDrag(1, p);
    drag(1, p, {30, 0});
    look->gameObject().SetActive(false); // the zone goes away under the finger
    EXPECT_FALSE(look->Tocando);
    EXPECT_FALSE(input->modificandoManualmenteMouseInput);
}

TEST_F(TouchControlsTest, TheStickAndTheLookZoneTakeTwoFingersAtOnce) {
    eng::Vec2 stick = centre("touchMove");
    eng::Vec2 zone = at(0.6f, 0.6f);
    rig.device.touchDown(1, stick);
    rig.device.touchDown(2, zone);
    rig.step();
    // The stick finger is placed relative to the stick's fixed centre, while the look finger's
    // point advances with each move.
    rig.device.touchMove(1, stick + eng::Vec2(0, 40));
    rig.device.touchMove(2, zone += eng::Vec2(20, 0));
    rig.step();
    rig.device.touchMove(1, stick + eng::Vec2(0, 90));
    // The earlier 20 pixels only began the drag, so this frame's 25 alone make the 0.25 expected
    // below. The stick's own movement must not leak into it.
    rig.device.touchMove(2, zone += eng::Vec2(25, 0));
    rig.step();
    EXPECT_TRUE(input->front);
    EXPECT_FALSE(input->back);
    EXPECT_FLOAT_EQ(input->HorizontalMouse, 0.25f);
    EXPECT_EQ(input->ControlIndex, 4);
    // Only finger 1 is lifted: walking must stop while finger 2 keeps its hold on the look zone.
    rig.device.touchUp(1);
    rig.step(2);
    EXPECT_FALSE(input->front);
    EXPECT_TRUE(look->Tocando) << "the other finger still looks";
}

} // namespace
