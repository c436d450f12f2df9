// Input scripts: every name as docs/input-script.md writes it (and in any case) reaches the
// scripted device; a bad line names its file, line and token; "wait until" conditions and
// dump writers find their component in the scene they are given.
#include "engine/app/input_script.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_fixture.hpp"

#include <functional>
#include <gtest/gtest.h>

using eng::GamepadButton;
using eng::Input;
using eng::Key;

namespace {

const eng::Gamepad& pad() {
    static const eng::Gamepad none(0, eng::GamepadKind::Other, "none");
    const eng::Gamepad* p = Input::currentGamepad();
    return p && p->id() != -1 ? *p : none;
}
bool padHeld(GamepadButton b) {
    return pad().button(b).held;
}

/// Parses `text`, runs it for one frame and returns the parse or run error ("" when none).
std::string runOneFrame(test::InputRig& rig, const std::string& text) {
    // The name given here is what error messages start with, as in "t.txt:2: ...".
    auto script = eng::InputScript::parse(text, "t.txt");
    if (!script) return script.status().message();
    // The script feeds the device before the engine steps, so input from this frame's lines can be
    // read as soon as the step is over. The step runs even when advancing failed.
    eng::Status st = script->advance(rig.engine, rig.device);
    rig.step();
    return st.message();
}

// Labels the scene a condition or a dump writer is given.
class Marker : public eng::Behaviour {
    // Found by type with findFirst, which is how a condition or a writer shows that it looked in
    // the right scene.
    ENG_COMPONENT(Marker)
public:
    std::string label;
    // The only thing the "marker-ready" condition reads; the test turns it on by hand.
    bool ready = false;
    // Nothing is reflected, as both fields are set from code and no scene file holds a Marker.
    static void Reflect(eng::ClassBuilder<Marker>&) {}
};
ENG_REGISTER(Marker)

Marker& markerScene(test::InputRig& rig, const std::string& label, bool active = true) {
    // Builds the scene completely before the engine gets it. The returned reference points into
    // that scene, so it must not be used once another scene has taken its place.
    auto scene = std::make_unique<eng::Scene>(rig.engine, label);
    eng::GameObject& g = scene->createObject("marker");
    Marker& m = *g.addComponent<Marker>();
    m.label = label;
    // Switched off only after the component is in, so an inactive marker still sits in the scene
    // for searches to find.
    g.SetActive(active);
    rig.engine.activateScene(std::move(scene));
    return m;
}

} // namespace

TEST(InputScript, NamesAsTheDocsWriteThemInAnyCase) {
    struct Case {
        const char* script;
        // Asked once, after the single frame has run. Tap lines are checked through pressed and
        // down lines through held.
        std::function<bool()> reads;
    } cases[] = {
        {"key down W", [] { return Input::key(Key::W).held; }},
        {"key down Space", [] { return Input::key(Key::Space).held; }},
        {"key down LeftShift", [] { return Input::key(Key::LeftShift).held; }},
        {"key down Escape", [] { return Input::key(Key::Escape).held; }},
        {"key down Digit1", [] { return Input::key(Key::Digit1).held; }},
        {"key down Keypad1", [] { return Input::key(Key::Keypad1).held; }},
        {"key tap w", [] { return Input::key(Key::W).pressed; }},
        {"key down leftshift", [] { return Input::key(Key::LeftShift).held; }},
        {"key down SPACE", [] { return Input::key(Key::Space).held; }},
        {"mouse tap left", [] { return Input::mouseButton(eng::MouseButton::Left).pressed; }},
        {"mouse down right", [] { return Input::mouseButton(eng::MouseButton::Right).held; }},
        {"mouse down middle", [] { return Input::mouseButton(eng::MouseButton::Middle).held; }},
        {"mouse down Left", [] { return Input::mouseButton(eng::MouseButton::Left).held; }},
        {"pad connect playstation", [] { return pad().kind() == eng::GamepadKind::PlayStation; }},
        {"pad connect xbox", [] { return pad().kind() == eng::GamepadKind::Xbox; }},
        {"pad connect other", [] { return pad().kind() == eng::GamepadKind::Other; }},
        {"pad connect Xbox", [] { return pad().kind() == eng::GamepadKind::Xbox; }},
        {"pad connect xbox\npad tap south",
         [] { return pad().button(GamepadButton::South).pressed; }},
        {"pad connect xbox\npad down east", [] { return padHeld(GamepadButton::East); }},
        {"pad connect xbox\npad down west", [] { return padHeld(GamepadButton::West); }},
        {"pad connect xbox\npad down north", [] { return padHeld(GamepadButton::North); }},
        {"pad connect xbox\npad down start", [] { return padHeld(GamepadButton::Start); }},
        {"pad connect xbox\npad down select", [] { return padHeld(GamepadButton::Select); }},
        {"pad connect xbox\npad down South", [] { return padHeld(GamepadButton::South); }},
        // The rest of the buttons by their names in docs/engine/input.md.
        {"pad connect xbox\npad down LeftShoulder",
         [] { return padHeld(GamepadButton::LeftShoulder); }},
        {"pad connect xbox\npad down rightShoulder",
         [] { return padHeld(GamepadButton::RightShoulder); }},
        {"pad connect xbox\npad down RightStickPress",
         [] { return padHeld(GamepadButton::RightStickPress); }},
        {"pad connect xbox\npad down DpadUp", [] { return padHeld(GamepadButton::DpadUp); }},
        {"pad connect xbox\npad down dpadleft", [] { return padHeld(GamepadButton::DpadLeft); }},
        {"pad connect xbox\npad down RightTrigger",
         [] { return padHeld(GamepadButton::RightTrigger); }},
        {"pad connect xbox\npad down LeftStickUp",
         [] { return padHeld(GamepadButton::LeftStickUp); }},
        {"pad connect xbox\npad axis leftX 0.5",
         [] { return pad().axis(eng::GamepadAxis::LeftX) == 0.5f; }},
        {"pad connect xbox\npad axis leftY 0.25",
         [] { return pad().axis(eng::GamepadAxis::LeftY) == 0.25f; }},
        {"pad connect xbox\npad axis rightX 0.75",
         [] { return pad().axis(eng::GamepadAxis::RightX) == 0.75f; }},
        {"pad connect xbox\npad axis rightY -1",
         [] { return pad().axis(eng::GamepadAxis::RightY) == -1; }},
        {"pad connect xbox\npad axis leftTrigger 1",
         [] { return pad().axis(eng::GamepadAxis::LeftTrigger) == 1; }},
        {"pad connect xbox\npad axis RIGHTTRIGGER 1",
         [] { return pad().axis(eng::GamepadAxis::RightTrigger) == 1; }},
        {"pad connect xbox\nstick left 0 1",
         [] { return pad().stick(eng::Stick::Left).y > 0.99f; }},
        {"pad connect xbox\nstick Right -1 0",
         [] { return pad().stick(eng::Stick::Right).x < -0.99f; }},
    };
    // Two-line scripts run both lines in the same frame, so a pad can be connected and used at
    // once. The axis values 0.5, 0.25 and 0.75 are exact in binary and are compared with ==, while
    // the sticks are only checked to be past 0.99.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A new rig for each case, so a key or pad left down by one script cannot make the next
        // one pass.
        test::InputRig rig;
        EXPECT_EQ(runOneFrame(rig, c.script), "");
        EXPECT_TRUE(c.reads());
    }
}

TEST(InputScript, ABadLineNamesFileLineAndToken) {
    struct Case {
        const char* script;
        // The whole message, compared for equality, unlike a fragment that is searched for.
        const char* message;
    } cases[] = {
        {"wait 2\nkey down Spaec", "t.txt:2: unknown key 'Spaec'"},
        {"mouse tap lft", "t.txt:1: unknown mouse button 'lft'"},
        {"mouse tap", "t.txt:1: mouse tap takes left|right|middle"},
        {"# a pad\n\npad connect xbx", "t.txt:3: unknown pad kind 'xbx'"},
        {"pad connect xbox\npad tap sout", "t.txt:2: unknown pad button 'sout'"},
        {"pad connect xbox\npad axis leftZ 1", "t.txt:2: unknown axis 'leftZ'"},
        {"pad connect xbox\npad axis leftX far", "t.txt:2: pad axis takes NAME VALUE"},
        {"stick up 0 1", "t.txt:1: unknown stick 'up'"},
        {"Key tap W", "t.txt:1: unknown step 'Key'"}, // step words are exact
        {"key press W", "t.txt:1: key takes down|up|tap and a key name"},
        {"pad tap south", "t.txt:1: no pad connected (use \"pad connect KIND\")"},
        {"wait until nothing-such", "t.txt:1: unknown condition 'nothing-such'"},
    };
    for (const Case& c : cases) {
        test::InputRig rig;
        EXPECT_EQ(runOneFrame(rig, c.script), c.message) << c.script;
    }
}

TEST(InputScript, WaitUntilAsksTheConditionWithTheRunningScene) {
    // The condition gets the scene as an argument and holds no pointer to one, which lets it
    // follow a scene change. A scene without a marker counts as not ready.
    eng::InputScript::addCondition("marker-ready", [](const eng::Scene& s) {
        const Marker* m = s.findFirst<Marker>();
        return m && m->ready;
    });
    test::InputRig rig;
    // The key line is the probe: W goes down only once the script has got past the wait.
    auto script = eng::InputScript::parse("wait until marker-ready\nkey down W", "t.txt");
    ASSERT_TRUE(script.ok());
    // One frame of the script; returns whether the wait has let the key line through.
    auto frame = [&] {
        EXPECT_TRUE(script->advance(rig.engine, rig.device).ok());
        rig.step();
        return Input::key(Key::W).held;
    };
    EXPECT_FALSE(frame()) << "no scene: the condition does not hold";
    markerScene(rig, "first");
    EXPECT_FALSE(frame());
    // The marker of the first scene is gone after this, so only the second one can satisfy the
    // condition.
    Marker& second = markerScene(rig, "second", false); // replaces the first scene
    EXPECT_FALSE(frame());
    second.ready = true; // found although its object is inactive
    // The wait ends and the key goes down within the same frame, with no extra frame between the
    // two lines.
    EXPECT_TRUE(frame());
    EXPECT_TRUE(script->finished());
}

TEST(StateDump, WritersReportTheSceneTheyAreGiven) {
    // Each writer adds its own keys to the snapshot and leaves them out when it has nothing to
    // report.
    eng::StateDump::addWriter([](const eng::Scene& s, eng::Json& j) {
        if (const Marker* m = s.findFirst<Marker>()) j["marker"] = m->label;
    });
    test::InputRig rig;
    // Without a scene the snapshot still carries the frame number, and the marker key is absent,
    // not empty.
    eng::Json none = eng::StateDump::snapshot(rig.engine);
    EXPECT_FALSE(none.contains("marker")) << none.dump();
    EXPECT_EQ(none["frame"], 0);
    markerScene(rig, "first");
    // Two steps from frame 0, which gives the 2 expected below.
    rig.step(2);
    eng::Json a = eng::StateDump::snapshot(rig.engine);
    EXPECT_EQ(a["marker"], "first");
    EXPECT_EQ(a["scene"], "first");
    EXPECT_EQ(a["frame"], 2);
    markerScene(rig, "second");
    // The same writer now reports the new scene, without being registered again.
    EXPECT_EQ(eng::StateDump::snapshot(rig.engine)["marker"], "second");
    // Writers are kept outside the rig, so this one would otherwise add its key to the snapshots
    // of later tests.
    eng::StateDump::clearWriters();
}
