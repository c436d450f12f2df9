/*
 * Exercises animation playback from controller JSON down to the values written on objects: state
 * changes, transitions, layers, clips, curves and scene loading. A test usually builds a World,
 * gives an Animator a parsed controller, drives it with play or parameters, then steps frames and
 * reads back state and pose. The expected numbers rest on a frame of 0.1 s. A play call shows in
 * queries at once, while a parameter takes effect on the next frame. Warnings pile up in the
 * World, so tests that count them or look for a new one clear the list first.
 */
#include "anim_fixture.hpp"
#include "engine/anim/head_look_at.hpp"
#include "engine/anim/ik_rig.hpp"

namespace {

// A component with a float property that clips animate by name.
class Gauge : public eng::Behaviour {
    ENG_COMPONENT(Gauge)
public:
    float level = 0;
    static void Reflect(eng::ClassBuilder<Gauge>& c) { c.field("level", &Gauge::level); }
};
ENG_REGISTER(Gauge)

const bool gaugeDefined = [] {
    // Ties the curve property name "level" to a getter and setter for whichever object a curve
    // points at. This runs during static initialization, before any test parses a clip that uses
    // the name; the bool exists only to give the lambda a reason to run.
    eng::AnimProperties::define("level", [](eng::GameObject& g) -> eng::PropertyAccess {
        auto* gauge = g.get<Gauge>();
        // An object without a Gauge yields an empty access, with neither getter nor setter.
        if (!gauge) return {};
        // Both lambdas hold the raw component pointer, so the access is usable only while that
        // Gauge is alive.
        return {[gauge] { return gauge->level; }, [gauge](float v) { gauge->level = v; }};
    });
    return true;
}();

// Shared by most of the Animator tests, so changing a number here shifts their expectations. Open
// gives no length and takes 0.5 s from its last key. Wave has no clip, so its 2 s come from the
// state. Upper starts at weight 0 in Empty, and its Raise state reuses the Open clip, which moves
// position.x, a channel Idle doesn't touch.
const char* Door = R"({
  // a door with a base layer and an upper layer
  "parameters": [
    {"name": "Walking", "type": "bool"},
    {"name": "Talk", "type": "int", "default": 0},
    {"name": "Speed", "type": "float", "default": 0.5},
    {"name": "Hit", "type": "trigger"}
  ],
  "clips": {
    "Idle": {"loop": true, "curves": [{"property": "position.y", "keys": [[0, 0], [2, 1]]}]},
    "Walk": {"length": 1, "loop": true,
             "curves": [{"path": "Body", "property": "rotation.y", "keys": [[0, 0], [1, 90]]}]},
    "Open": {"curves": [{"property": "position.x", "keys": [[0, 0], [0.5, 2]]}]}
  },
  "layers": [
    {"name": "Base", "default": "Idle",
     "states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Open"}, {"name": "Wave", "length": 2}],
     "transitions": [
       {"from": "Idle", "to": "Walk", "conditions": [{"param": "Walking"}]},
       {"from": "Walk", "to": "Idle", "conditions": [{"param": "Walking", "mode": "ifNot"}]},
       {"from": "any", "to": "Wave", "conditions": [{"param": "Hit"}]},
       {"from": "Wave", "to": "Idle", "exitTime": 1},
       {"from": "Idle", "to": "Open", "conditions": [{"param": "Talk", "mode": "equals", "value": 2}]}
     ]},
    {"name": "Upper", "weight": 0, "states": [{"name": "Empty"}, {"name": "Raise", "clip": "Open"}]}
  ]
})";

} // namespace

TEST(Animator, PlaySwitchesAtOnceAndTheClipPosesTheObject) {
    animtest::World w;
    auto& a = w.animator(Door);
    EXPECT_EQ(a.currentStateName(), "Idle");
    a.play("Open");
    EXPECT_EQ(a.currentStateName(), "Open"); // a query right after play sees the new state
    EXPECT_EQ(a.currentClipName(), "Open");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0);
    // One frame is 0.1 s of a 0.5 s clip, so the normalized time is 0.2 and x is 0.2 * 2 = 0.4.
    w.frames(1);
    EXPECT_NEAR(a.normalizedTime(), 0.2, 1e-5);
    EXPECT_NEAR(a.transform().localPosition().x, 0.4, 1e-5);
    EXPECT_FALSE(a.isFinished());
    // Five frames in total make 0.5 s, normalized time 1, which already counts as finished for a
    // state that doesn't loop.
    w.frames(4);
    EXPECT_TRUE(a.isFinished());
    w.frames(3);
    EXPECT_GT(a.normalizedTime(), 1.f);                    // keeps counting
    EXPECT_NEAR(a.transform().localPosition().x, 2, 1e-5); // the pose holds at the end
    EXPECT_NEAR(a.transform().localPosition().y, 0, 1e-6); // Idle's channel is left alone

    a.play("Wave");
    EXPECT_EQ(a.currentClipName(), "Wave"); // a state without a clip reports its own name
    // Cleared so that the warning found below can only come from the misspelled name.
    w.warnings.clear();
    a.play("wave"); // names are case-sensitive
    // A failed play leaves the current state as it was.
    EXPECT_EQ(a.currentStateName(), "Wave");
    EXPECT_TRUE(w.warned("'wave' could not be found"));
}

// With speed 0 the time comes only from play's third argument, which is normalized: 0.5 of the
// clip gives x = 1, and the three frames that follow don't move it.
TEST(Animator, ScrubbingWithSpeedZeroHoldsThePose) {
    animtest::World w;
    auto& a = w.animator(Door);
    a.speed = 0;
    a.play("Open", 0, 0.5f);
    w.frames(3);
    EXPECT_NEAR(a.normalizedTime(), 0.5, 1e-6);
    EXPECT_NEAR(a.transform().localPosition().x, 1, 1e-5);
    // Playing the state that is already current still moves its time, here back to 0.25, which
    // gives x = 0.5. Scrubbing depends on this.
    a.play("Open", 0, 0.25f);
    w.frames(1);
    EXPECT_NEAR(a.transform().localPosition().x, 0.5, 1e-5);
}

TEST(Animator, LoopingStatesWrapTheirClip) {
    animtest::World w;
    auto& a = w.animator(Door);
    w.frames(25); // Idle lasts 2 s and loops
    // 25 frames are 2.5 s, or 1.25 loops. The normalized time keeps the whole loops, while the
    // pose uses only the fraction: 0.25 of the way from y = 0 to 1.
    EXPECT_NEAR(a.normalizedTime(), 1.25, 1e-4);
    // Past 1 and still not finished, because the state loops.
    EXPECT_FALSE(a.isFinished());
    EXPECT_NEAR(a.transform().localPosition().y, 0.25, 1e-4);
}

TEST(Animator, ParametersDriveTransitions) {
    animtest::World w;
    auto& a = w.animator(Door);
    // Nothing has set Speed yet, so this is the default from the JSON.
    EXPECT_FLOAT_EQ(a.getFloat("Speed"), 0.5f);
    a.setBool("Walking", true);
    EXPECT_TRUE(a.getBool("Walking"));
    // A parameter only stores its value; the transition is taken when the next frame runs, and the
    // new state is reported within that same frame.
    w.frames(1);
    EXPECT_EQ(a.currentStateName(), "Walk");
    a.setBool("Walking", false);
    w.frames(1);
    EXPECT_EQ(a.currentStateName(), "Idle");

    a.setTrigger("Hit"); // from any state; consumed when it fires
    w.frames(1);
    EXPECT_EQ(a.currentStateName(), "Wave");
    // A trigger can be read through getBool, which shows that the transition has used it up.
    EXPECT_FALSE(a.getBool("Hit"));
    // The frame that entered Wave doesn't count toward its time: 19 more frames make 1.9 s and the
    // next one reaches 2 s, where exitTime 1 lets it go.
    w.frames(19); // Wave lasts 2 s, then leaves by exit time
    EXPECT_EQ(a.currentStateName(), "Wave");
    w.frames(1);
    EXPECT_EQ(a.currentStateName(), "Idle");

    // The condition is an exact match on 2, so 1 must leave Idle alone.
    a.setInt("Talk", 1);
    w.frames(1);
    EXPECT_EQ(a.currentStateName(), "Idle");
    a.setInt("Talk", 2);
    EXPECT_EQ(a.getInt("Talk"), 2);
    w.frames(1);
    EXPECT_EQ(a.currentStateName(), "Open");

    w.warnings.clear();
    a.setBool("Running", true);
    a.setBool("Running", true);
    // Reading an unknown name gives false, and it must not add to the single warning counted next.
    EXPECT_FALSE(a.getBool("Running"));
    EXPECT_EQ(w.warnings.size(), 1u); // unknown names warn once
    EXPECT_TRUE(w.warned("'Running' does not exist"));
}

// Raise is started at its end, where its clip holds x = 2, and nothing on the base layer moves x.
// The result is therefore just weight * 2: 0 for weight 0, 1 for 0.5, and 2 once weight 3 is
// clamped to 1.
TEST(Animator, LayerWeightsBlendOverTheLayersBelow) {
    animtest::World w;
    auto& a = w.animator(Door);
    a.play("Raise", -1, 1); // -1: the first layer that has the state
    EXPECT_EQ(a.currentStateName(1), "Raise");
    // The weight comes from the controller; starting a state on a layer doesn't raise it.
    EXPECT_FLOAT_EQ(a.layerWeight(1), 0);
    w.frames(1);
    EXPECT_NEAR(a.transform().localPosition().x, 0, 1e-6); // weight 0 writes nothing
    a.setLayerWeight(1, 0.5f);
    w.frames(1);
    EXPECT_NEAR(a.transform().localPosition().x, 1, 1e-5);
    a.setLayerWeight(1, 3); // clamped
    w.frames(1);
    EXPECT_NEAR(a.transform().localPosition().x, 2, 1e-5);
}

// State, time, a parameter and a layer weight are all moved off their defaults before the object
// is switched off, so each check can tell a kept value from a reset one.
TEST(Animator, DeactivationForgetsTheStateUnlessAskedToKeepIt) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keep" : "forget");
        // A new World for each pass, so the second one can't inherit anything from the first.
        animtest::World w;
        auto& a = w.animator(Door);
        a.keepStateOnDisable = keep;
        a.play("Open", 0, 0.5f);
        a.setInt("Talk", 7);
        a.setLayerWeight(1, 1);
        a.gameObject().SetActive(false);
        w.warnings.clear();
        // If this call took effect or were queued, the state after reactivation would be Walk in
        // at least one pass.
        a.play("Walk"); // on an inactive object: a warning, nothing else
        EXPECT_TRUE(w.warned("inactive"));
        a.gameObject().SetActive(true);
        // No frame runs between reactivation and these checks, so the default state must be
        // entered straight away and a kept time must still be exactly 0.5.
        EXPECT_EQ(a.currentStateName(), keep ? "Open" : "Idle");
        EXPECT_FLOAT_EQ(a.normalizedTime(), keep ? 0.5f : 0.f);
        EXPECT_EQ(a.getInt("Talk"), keep ? 7 : 0);
        EXPECT_FLOAT_EQ(a.layerWeight(1), keep ? 1.f : 0.f);
    }
}

// Disabling the component differs from deactivating its object: state and time freeze and are
// kept, without keepStateOnDisable being set.
TEST(Animator, ADisabledAnimatorKeepsItsStateAndWritesNothing) {
    animtest::World w;
    auto& a = w.animator(Door);
    a.play("Open");
    w.frames(1);
    a.setEnabled(false);
    // A position the clip could not produce, so that any write during the disabled frames would
    // show.
    a.transform().setLocalPosition({9, 9, 9});
    w.frames(3);
    EXPECT_EQ(a.currentStateName(), "Open");
    EXPECT_NEAR(a.normalizedTime(), 0.2, 1e-5);
    EXPECT_EQ(a.transform().localPosition(), eng::Vec3(9, 9, 9));
    a.setEnabled(true);
    // Playback resumes from 0.2 and not from the start: one frame more gives 0.4, and x = 0.4 * 2
    // = 0.8.
    w.frames(1);
    EXPECT_NEAR(a.transform().localPosition().x, 0.8, 1e-5);
}

TEST(Animator, RealTimeAnimatorsRunWhileTheGameIsPaused) {
    animtest::World w;
    auto& game = w.animator(Door, "game");
    auto& paper = w.animator(Door, "paper");
    paper.unscaledTime = true;
    game.play("Open");
    paper.play("Open");
    // Stops scaled time for the whole engine. Both animators run the same clip, so unscaledTime is
    // the only thing that can set them apart: 0.2 s of real time is 0.4 of Open.
    eng::Time::setTimeScale(0);
    w.frames(2);
    EXPECT_FLOAT_EQ(game.normalizedTime(), 0);
    EXPECT_NEAR(paper.normalizedTime(), 0.4, 1e-5);
}

TEST(KeyframeClip, AnimatesChildPathsAndNamedPropertiesOnly) {
    animtest::World w;
    // Paths start below the animator's own object, so Canvas isn't part of them. The clip mixes
    // three interpolations and adds one path that matches nothing, which must not stop the other
    // curves.
    auto c = eng::AnimatorController::parse("ui", R"({
      "clips": {"Show": {"length": 1, "curves": [
        {"path": "Panel/Icon", "property": "rotation.z", "keys": [[0, 0], [1, 90]]},
        {"path": "Panel", "property": "level", "keys": [[0, 0], [1, 1]], "interp": "smooth"},
        {"path": "Panel", "property": "scale.x", "keys": [[0, 1], [1, 3]], "interp": "step"},
        {"path": "Missing", "property": "position.x", "keys": [[0, 1]]}
      ]}},
      "layers": [{"states": [{"name": "Show"}]}]
    })");
    ASSERT_TRUE(c) << c.status().message();
    auto& root = w.object("Canvas");
    auto& panel = w.object("Panel", &root);
    auto& icon = w.object("Icon", &panel);
    auto* gauge = panel.addComponent<Gauge>();
    icon.transform().setLocalPosition({5, 6, 7});
    auto* a = root.addComponent<eng::Animator>();
    a->setController(c.value());
    // Half of the 1 s clip: the linear rotation is at 45, the smooth curve also passes 0.5 at its
    // midpoint, and the step curve still holds its first key.
    w.frames(5);
    EXPECT_NEAR(icon.transform().localEulerAngles().z, 45, 1e-3);
    EXPECT_EQ(icon.transform().localPosition(), eng::Vec3(5, 6, 7)); // not animated
    EXPECT_NEAR(gauge->level, 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1); // stepped
    EXPECT_FLOAT_EQ(panel.transform().localScale().y, 1);
    // Now 1.5 s in. The clip doesn't loop, so the step curve stays on its last key, 3.
    w.frames(10);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 3);
    // Counts over all 15 frames, so a warning repeated per frame would give far more than one.
    int missing = 0;
    for (auto& line : w.warnings)
        missing += line.find("'Missing'") != std::string::npos;
    EXPECT_EQ(missing, 1); // warned once, not every frame
}

TEST(KeyframeClip, PartialRotationsKeepTheOtherAnglesWhole) {
    animtest::World w;
    auto c = eng::AnimatorController::parse("cam", R"({
      "clips": {"Tilt": {"length": 1, "curves": [{"property": "rotation.x", "keys": [[0, 0], [1, 120]]}]}},
      "layers": [{"states": [{"name": "Tilt"}]}]
    })");
    ASSERT_TRUE(c);
    auto& cam = w.object("cam");
    // Only the clip's x is animated. The yaw of 30 is set before the Animator exists and has to be
    // carried through every frame.
    cam.transform().setLocalEulerAngles({0, 30, 0});
    auto* a = cam.addComponent<eng::Animator>();
    a->setController(c.value());
    // Past 90 degrees of pitch the rotation reads back as other angles; the yaw the clip
    // does not animate must survive that.
    w.frames(9);
    // Nine frames are 0.9 of the way to 120 degrees, so 108. The check compares rotations and not
    // Euler angles, since several sets of angles describe the same rotation.
    eng::Quat expected = eng::math::fromEuler(108, 30, 0);
    EXPECT_LT(eng::math::angle(cam.transform().localRotation(), expected), 0.05f);
}

TEST(Controller, LoadsByAssetNameAndCanBeSwapped) {
    animtest::World w;
    w.writeController("Gate", Door);
    w.writeController("Broken", R"({"layers": [{"states": []}]})");
    auto& g = w.object("gate");
    // Switched off first so that the controller name can be filled in before activation, which is
    // when the controller is loaded by name.
    g.SetActive(false);
    auto* a = g.addComponent<eng::Animator>();
    a->controller.name = "Gate";
    g.SetActive(true);
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->setInt("Talk", 2);
    w.frames(1);
    EXPECT_EQ(a->currentStateName(), "Open");

    // A controller that fails to load leaves the animator with none, not with the previous one.
    // The warnings carry both the file name and the reason.
    a->setController("Broken");
    EXPECT_EQ(a->controllerData(), nullptr);
    EXPECT_TRUE(w.warned("Broken.json"));
    EXPECT_TRUE(w.warned("no states"));
    // Talk was 2 under the first Gate. Loading the same file again gives the default 0, so nothing
    // survives the swap.
    a->setController("Gate"); // parameters start again
    EXPECT_EQ(a->getInt("Talk"), 0);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

// Each input is broken in one particular way, and the message must name that problem together with
// the controller, so that someone editing the data can find it. Only a fragment is matched, which
// leaves the rest of the wording free.
TEST(Controller, ReportsDataErrors) {
    struct Case {
        const char* json;
        const char* message;
    };
    for (
        Case c : {
            Case{R"({"layers": [)", "parse error"},
            Case{R"({})", "layers"},
            Case{R"({"layers": [{"states": [{"name": "A", "clip": "Nope"}]}]})", "no clip 'Nope'"},
            Case{R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "'A' twice"},
            Case{R"({"layers": [{"default": "B", "states": [{"name": "A"}]}]})", "no state 'B'"},
            Case{R"({"layers": [{"states": [{"name": "A"}],
                      "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "X"}]}]}]})",
                 "no parameter 'X'"},
            Case{
                R"({"parameters": [{"name": "N", "type": "int"}], "layers": [{"states": [{"name": "A"}],
                      "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "N"}]}]}]})",
                "needs a mode"},
            Case{
                R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]}]})",
                "exit time or a condition"},
            Case{R"({"parameters": [{"name": "P", "type": "string"}], "layers": []})",
                 "unknown parameter type"},
            Case{R"({"clips": {"C": {"curves": [{"property": "position.w", "keys": [[0, 1]]}]}},
                      "layers": [{"states": [{"name": "A"}]}]})",
                 "axis must be x, y or z"},
            Case{R"({"clips": {"C": {"curves": [{"property": "alpha", "keys": [[0]]}]}},
                      "layers": [{"states": [{"name": "A"}]}]})",
                 "[time, value]"},
        }) {
        SCOPED_TRACE(c.json);
        auto r = eng::AnimatorController::parse("bad", c.json);
        // Fatal, since a parse that succeeds has no error message to look at below.
        ASSERT_FALSE(r);
        EXPECT_NE(r.status().message().find(c.message), std::string::npos) << r.status().message();
        EXPECT_NE(r.status().message().find("'bad'"), std::string::npos);
    }
}

TEST(Curve, InterpolatesAndHoldsItsEnds) {
    eng::Curve linear({{0, 0}, {1, 10}, {2, 0}});
    eng::Curve step({{0, 0}, {1, 10}}, eng::Curve::Interp::Step);
    eng::Curve smooth({{0, 0}, {1, 10}}, eng::Curve::Interp::Smooth);
    struct Case {
        // Held by reference, so the curves must outlive the table; they are declared ahead of it
        // for that reason.
        const eng::Curve& curve;
        float t, v;
    };
    // Times before the first key and after the last take the end values. Step changes exactly on
    // the key, so 0.99 still gives 0 and 1 gives 10. Smooth follows 3t^2 - 2t^3: at 0.25 that is
    // 0.15625, times 10 is 1.5625.
    for (Case c : {Case{linear, -1, 0}, Case{linear, 0.5f, 5}, Case{linear, 1.5f, 5},
                   Case{linear, 9, 0}, Case{step, 0.99f, 0}, Case{step, 1, 10},
                   Case{smooth, 0.5f, 5}, Case{smooth, 0.25f, 1.5625f}}) {
        EXPECT_NEAR(c.curve.evaluate(c.t), c.v, 1e-4) << "t = " << c.t;
    }
    // Keys may come in any order: sorted by time, these two run from 0 to 1.
    eng::Curve unsorted({{1, 1}, {0, 0}});
    EXPECT_NEAR(unsorted.evaluate(0.5f), 0.5f, 1e-6);
    // An unknown interpolation name is an error and doesn't fall back to linear.
    EXPECT_FALSE(eng::Curve::fromJson(nlohmann::json::parse("[[0, 1]]"), "cubic"));
}

TEST(SceneData, AnimatorsAndIkComponentsLoadFromAScene) {
    animtest::World w;
    // Written before the scene loads, because the Animator in the scene finds its controller by
    // this name.
    w.writeController("Door", Door);
    std::filesystem::create_directories(w.root / "scenes");
    // HeadLookAt points at "@eyes", an object listed after the one that refers to it, so
    // references can't be settled until the later objects exist.
    w.writeText("scenes/rig.json", R"({"objects": [
      {"id": "body", "name": "Body", "components": [
        {"type": "Animator", "controller": "Door", "speed": 0.5, "keepStateOnDisable": true},
        {"type": "IkRig", "spineJoint": "Torso", "elbowDirection": [0, -1, 0], "leftArmBendWeight": 1},
        {"type": "HeadLookAt", "target": "@eyes", "weight": 0.25, "spineJoints": ["Torso", "Chest"]}]},
      {"id": "eyes", "name": "Eyes"}]})");
    ASSERT_TRUE(w.engine.loadSceneNow("rig"));
    auto* body = w.engine.scene()->findById("body");
    auto* a = body->get<eng::Animator>();
    EXPECT_EQ(a->currentStateName(), "Idle"); // the controller was loaded by name
    EXPECT_FLOAT_EQ(a->speed, 0.5f);
    EXPECT_TRUE(a->keepStateOnDisable);
    auto* rig = body->get<eng::IkRig>();
    EXPECT_EQ(rig->spineJoint, "Torso");
    EXPECT_FLOAT_EQ(rig->leftArmBendWeight, 1);
    auto* look = body->get<eng::HeadLookAt>();
    EXPECT_EQ(look->target.get(), w.engine.scene()->findById("eyes"));
    EXPECT_EQ(look->spineJoints, (std::vector<std::string>{"Torso", "Chest"}));
}
