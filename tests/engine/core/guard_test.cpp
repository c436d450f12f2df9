/*
 * Makes one component throw from each kind of callback in turn and checks that the engine catches
 * it, logs a single line naming the class, the callback and the object, and keeps running frames.
 * A table pairs the throwing callback with whatever else is needed to reach it, and each row runs
 * twice, once with a std::exception and once with an int. A second object in the same scene shows
 * that its updates were not cut short.
 */
#include "probe.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

/// Throws once from the callback named in `in`: a std::exception, or an int when `plain`.
class Thrower : public eng::Behaviour {
    ENG_COMPONENT(Thrower)
public:
    std::string in;
    bool plain = false;
    void Awake() override { hit("Awake"); }
    void OnEnable() override { hit("OnEnable"); }
    void Start() override { hit("Start"); }
    void FixedUpdate() override { hit("FixedUpdate"); }
    void Update() override { hit("Update"); }
    void LateUpdate() override { hit("LateUpdate"); }
    void OnDisable() override { hit("OnDisable"); }
    void OnDestroy() override { hit("OnDestroy"); }
    void OnApplicationQuit() override { hit("OnApplicationQuit"); }
    void Fire() { hit("Fire"); }
    eng::Routine Steps() {
        co_await eng::NextFrame();
        hit("routine");
        co_await eng::NextFrame();
        // Reached only if the routine were resumed after its throw, so the count must stay at
        // zero.
        ++stepsAfter;
    }
    int stepsAfter = 0;
    bool thrown = false;
    // Delayed calls and messages look the method up by this name; eng::Call takes the member
    // pointer instead.
    static void Reflect(eng::ClassBuilder<Thrower>& c) { c.method("Fire", &Thrower::Fire); }

private:
    void hit(const std::string& where) {
        if (where != in || thrown) return;
        // Set before throwing, so a callback that runs on each frame throws on its first run only
        // and the error count can be exactly one.
        thrown = true;
        if (plain) throw 7;
        throw std::runtime_error("boom in " + where);
    }
};
ENG_REGISTER(Thrower)

enum class Trigger { None, Routine, DelayedCall, Message, Call, Quit };

} // namespace

TEST(Guards, EveryKindOfCallbackThatThrowsIsLoggedOnceAndTheFrameGoesOn) {
    const struct {
        const char* callback; // what throws
        Trigger trigger;      // what makes it run besides the frames
        const char* logged;   // the name in the log line
    } cases[] = {
        {"Awake", Trigger::None, "Awake"},
        {"OnEnable", Trigger::None, "OnEnable"},
        {"Start", Trigger::None, "Start"},
        {"FixedUpdate", Trigger::None, "FixedUpdate"},
        {"Update", Trigger::None, "Update"},
        {"LateUpdate", Trigger::None, "LateUpdate"},
        {"OnDisable", Trigger::None, "OnDisable"},
        {"OnDestroy", Trigger::None, "OnDestroy"},
        {"OnApplicationQuit", Trigger::Quit, "OnApplicationQuit"},
        {"routine", Trigger::Routine, "routine"},
        {"Fire", Trigger::DelayedCall, "Fire"},
        {"Fire", Trigger::Message, "Fire"},
        {"Fire", Trigger::Call, "Fire"},
    };
    for (const auto& c : cases) {
        for (bool plain : {false, true}) {
            SCOPED_TRACE(std::string(c.callback) + " via trigger " +
                         std::to_string(int(c.trigger)) + (plain ? ", an int" : ""));
            test::World w;
            eng::Scene& s = w.empty();
            s.createObject("w").addComponent<test::Probe>()->label = "w";
            eng::GameObject& g = s.createObject("t");
            // Inactive while the component is added, so Awake and OnEnable wait until `in`,
            // `plain` and the log sink are in place.
            g.SetActive(false);
            auto* t = g.addComponent<Thrower>();
            t->in = c.callback;
            t->plain = plain;
            std::vector<std::string> lines;
            int errors = eng::Log::errorCount();
            auto old =
                eng::Log::setSink([&](eng::LogLevel, const std::string& l) { lines.push_back(l); });

            g.SetActive(true);
            if (c.trigger == Trigger::Routine) t->StartRoutine(t->Steps());
            if (c.trigger == Trigger::DelayedCall) t->Invoke("Fire", 0);
            if (c.trigger == Trigger::Message) g.SendMessage("Fire");
            if (c.trigger == Trigger::Call) eng::Call(t, &Thrower::Fire)();
            // The routine throws on the first of these frames. The other two give it time to go
            // past its second wait if it had wrongly survived.
            w.frames(3);
            auto& j = test::journal();
            EXPECT_EQ(std::count(j.begin(), j.end(), "w:Update"), 3) << "the frames went on";
            EXPECT_EQ(t->stepsAfter, 0) << "a routine that threw has ended";
            // Quit needs the component still alive at shutdown. The other rows destroy the object
            // instead, and the extra frame carries that out, which is where OnDisable and
            // OnDestroy run.
            if (c.trigger == Trigger::Quit) {
                w.engine.shutdown();
            } else {
                eng::Destroy(g);
                w.frames(1);
            }
            // Restored before the assertions, because a failing ASSERT leaves the function at once
            // and the sink would keep a reference to the dead `lines`.
            eng::Log::setSink(old);

            EXPECT_EQ(eng::Log::errorCount() - errors, 1);
            ASSERT_EQ(lines.size(), 1u);
            std::string why = plain ? "an exception that is not a std::exception"
                                    : std::string("boom in ") + c.callback;
            EXPECT_EQ(lines[0], std::string("Thrower.") + c.logged + " on 't' threw: " + why);
        }
    }
}
