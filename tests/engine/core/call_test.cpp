/*
 * Checks calls, which tie a target and one of its methods to an optional fixed argument, whether
 * they come from scene data, from member pointers or from names given as text. The tests run them
 * and look at what changed in the target components; where a call must be refused, they capture
 * the log and check its text and error count. Targets and arguments are destroyed midway, with a
 * frame run afterwards, to show that a call notices when they are gone. Sent messages and delayed
 * calls have their arguments checked in a similar way.
 */
#include "probe.hpp"

#include <gtest/gtest.h>

namespace {

/// Keeps the log lines of a test and counts its errors.
struct LogCapture {
    std::vector<std::string> lines;
    // The engine's error count is shared and keeps growing, so errors() subtracts the value found
    // here.
    int errors0 = eng::Log::errorCount();
    // The sink holds this object's address, so a capture must stay where it was built. Lines is
    // declared first and so exists before a message can arrive.
    eng::Log::Sink old =
        eng::Log::setSink([this](eng::LogLevel, const std::string& l) { lines.push_back(l); });
    // Puts back the sink found at the start; captures that overlap must therefore end in reverse
    // order.
    ~LogCapture() { eng::Log::setSink(old); }
    int errors() const { return eng::Log::errorCount() - errors0; }
    bool has(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

test::Probe& probe(eng::Scene& s, const std::string& label) {
    auto* p = s.createObject(label).addComponent<test::Probe>();
    p->label = label;
    return *p;
}

// Lets a field be read and written outside the loader, turning ids into objects of one scene and
// back. It holds the scene by reference and must not outlive it.
struct Ids : eng::RefContext {
    eng::Scene& scene;
    explicit Ids(eng::Scene& sc) : scene(sc) {}
    eng::GameObject* resolve(const std::string& id) override { return scene.findById(id); }
    std::string idOf(const eng::GameObject& g) const override { return g.id(); }
};

} // namespace

TEST(Calls, FromSceneDataReachInactiveTargetsConvertNumbersAndPickTheirComponent) {
    test::World w;
    eng::Status st = w.engine.loadSceneNow("calls");
    ASSERT_TRUE(st.ok()) << st.message();
    eng::Scene& s = *w.engine.scene();
    auto* lever = s.findById("lever")->get<test::Lever>();
    auto* asleep = s.findById("asleep")->get<test::Probe>();
    auto* bell = s.findById("bell")->get<test::Bell>();
    auto pair = s.findById("pair")->getAll<test::Probe>();
    // These two checks make sure the scene really has the target asleep; without them the calls
    // below would prove less.
    ASSERT_FALSE(asleep->gameObject().activeInHierarchy());
    ASSERT_FALSE(asleep->enabled());

    // Starts after loading, so the lines are those of the calls alone.
    LogCapture log;
    lever->Pull();
    lever->onBreak();
    EXPECT_EQ(log.lines, std::vector<std::string>{});
    EXPECT_EQ(asleep->pings, 1);   // an inactive object, a disabled component
    EXPECT_EQ(asleep->lastArg, 2); // 2.0 for an int
    EXPECT_FLOAT_EQ(bell->volume, 3);
    EXPECT_EQ(bell->rung, std::vector<std::string>{"dong"});
    EXPECT_EQ(bell->taken, &lever->gameObject());
    EXPECT_TRUE(bell->muted);
    // The object has two Probe components, and only the second is called; the first keeps its
    // zero.
    EXPECT_EQ(pair[0]->lastArg, 0);
    EXPECT_EQ(pair[1]->lastArg, 5);

    // Written back whole: the component a call found by its method is named.
    Ids ids(s);
    const eng::FieldInfo* f = lever->classInfo().field("onPull");
    eng::Json written = f->write(*lever, ids);
    EXPECT_EQ(written[1], eng::Json::parse(R"({"target": "@asleep", "component": "Probe",
                                              "method": "PingWith", "arg": 2})"));
    EXPECT_EQ(written[4]["arg"], "@lever");
    // The index tells apart components of the same type on one object.
    EXPECT_EQ(written[5]["target"], "@pair[1]");
    // Reading into a fresh lever and writing again must give the same data, so nothing is lost on
    // the way.
    test::Lever copy;
    f->read(copy, written, ids);
    ASSERT_EQ(copy.onPull.size(), 6u);
    EXPECT_EQ(f->write(copy, ids), written);
}

TEST(Calls, ACodeCallHoldsItsTargetByReference) {
    test::World w;
    eng::Scene& s = w.empty();
    test::Probe& p = probe(s, "p");
    const eng::Call ping(&p, &test::Probe::Ping);
    // With the argument fixed here, the call needs none from its caller; without one, as in the
    // next call, it asks for an int.
    const eng::Call seven(&p, &test::Probe::PingWith, 7);
    const eng::Call passOn(&p, &test::Probe::PingWith);
    EXPECT_EQ(ping.describe(), "Probe.Ping"); // the name from the class's table
    EXPECT_EQ(ping.target(), &p.gameObject());
    EXPECT_EQ(passOn.needs(), eng::ArgKind::Int);
    EXPECT_EQ(seven.needs(), eng::ArgKind::None);

    EXPECT_TRUE(ping());
    EXPECT_TRUE(seven(eng::Value(1))); // a fixed argument wins
    EXPECT_EQ(p.lastArg, 7);
    EXPECT_TRUE(passOn(eng::Value(3.9f)));
    // The fraction is cut off: 3.9 becomes 3, not 4.
    EXPECT_EQ(p.lastArg, 3);
    {
        // The block ends this capture, and so restores the sink, before the next one begins.
        LogCapture log;
        EXPECT_FALSE(passOn(eng::Value(std::string("nine"))));
        EXPECT_EQ(log.errors(), 1);
        EXPECT_TRUE(log.has("Probe.PingWith on 'p' takes an int, not a string"));
    }
    EXPECT_EQ(p.lastArg, 3);
    EXPECT_EQ(p.pings, 1);

    eng::Destroy(p.gameObject());
    // The frame lets the destruction take effect before the calls are tried.
    w.frames(1);
    LogCapture log;
    EXPECT_FALSE(ping());
    EXPECT_FALSE(seven());
    // One line for each of the two refused calls.
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.has("call Probe.Ping: its target is gone"));
    EXPECT_FALSE(eng::Call()()); // an empty call does nothing, quietly
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(Calls, ANamedCallFindsItsComponentWhenItRuns) {
    test::World w;
    eng::Scene& s = w.empty();
    eng::GameObject& g = s.createObject("g");
    auto* bell = g.addComponent<test::Bell>();
    // Both calls below must still reach the component of an inactive object.
    g.SetActive(false);
    eng::Call ring(g, "Bell", "Ring", std::string("dong"));
    eng::Call take(g, "Bell", "Take", &g);
    EXPECT_TRUE(ring());
    EXPECT_TRUE(take());
    EXPECT_EQ(bell->rung, std::vector<std::string>{"dong"});
    EXPECT_EQ(bell->taken, &g);

    LogCapture log;
    // Only the component goes first, then the whole object; the two cases are reported with
    // different messages.
    eng::Destroy(*bell);
    w.frames(1);
    EXPECT_FALSE(ring()); // the object stays, its Bell is gone
    EXPECT_TRUE(log.has("call Bell.Ring: 'g' has no Bell now"));
    eng::Destroy(g);
    w.frames(1);
    EXPECT_FALSE(ring());
    EXPECT_TRUE(log.has("call Bell.Ring: its target is gone"));
}

TEST(Calls, AnObjectArgumentIsHeldByReference) {
    test::World w;
    eng::Scene& s = w.empty();
    auto* bell = s.createObject("bell").addComponent<test::Bell>();
    eng::GameObject& thing = s.createObject("thing");
    eng::Call take(bell, &test::Bell::Take, &thing);
    eng::Destroy(thing);
    w.frames(1);
    // Set to something other than null, so the null below can come only from Take having run. A
    // lost argument does not stop a call, as a lost target does.
    bell->taken = &bell->gameObject();
    EXPECT_TRUE(take());
    EXPECT_EQ(bell->taken, nullptr); // never the destroyed object's address
}

TEST(Calls, MessagesAndDelayedCallsCheckTheirArgument) {
    test::World w;
    eng::Scene& s = w.empty();
    test::Probe& p = probe(s, "p");
    auto* bell = p.gameObject().addComponent<test::Bell>();
    // A value none of the rows passes, so a refused call that got through would show.
    p.lastArg = 5;
    // The rows share one probe and bell, so values from accepted calls remain for the checks after
    // the loop.
    const struct {
        const char* name;
        const char* method;
        eng::Value arg;
        const char* error; // empty: called
    } cases[] = {
        {"a string for an int", "PingWith", std::string("seven"),
         "Probe.PingWith on 'p' takes an int, not a string: not called"},
        {"a bool for an int", "PingWith", true, "Probe.PingWith on 'p' takes an int, not a bool"},
        {"nothing for an int",
         "PingWith",
         {},
         "Probe.PingWith on 'p' takes an int, not no argument"},
        {"an int for a string", "Ring", 3, "Bell.Ring on 'p' takes a string, not an int"},
        {"an object for a float", "SetVolume", &p.gameObject(),
         "Bell.SetVolume on 'p' takes a float"},
        {"an int for a float", "SetVolume", 2, ""},
        {"a float for an int", "PingWith", 6.5f, ""},
        {"a value for a method that takes none", "Ping", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Noted before each row, so a refusal can be shown to leave the components untouched.
        const int lastArg = p.lastArg;
        const float volume = bell->volume;
        LogCapture log;
        int called = p.gameObject().SendMessage(c.method, c.arg);
        // True when the text has a first character, which means the row expects a refusal.
        if (*c.error) {
            EXPECT_EQ(called, 0);
            EXPECT_EQ(log.errors(), 1);
            EXPECT_TRUE(log.has(c.error)) << (log.lines.empty() ? "" : log.lines[0]);
            EXPECT_EQ(p.lastArg, lastArg);
            EXPECT_EQ(bell->volume, volume);
            EXPECT_TRUE(bell->rung.empty());
        } else {
            EXPECT_GE(called, 1);
            EXPECT_EQ(log.errors(), 0);
        }
    }
    // Left by the 6.5 row, cut to an int; the later Ping row ignores its argument and does not
    // change it.
    EXPECT_EQ(p.lastArg, 6);
    EXPECT_FLOAT_EQ(bell->volume, 2);

    // A delayed call passes no argument: a method that needs one is refused when scheduled.
    LogCapture log;
    p.Invoke("PingWith", 0);
    // The refusal comes at scheduling, so nothing is left waiting.
    EXPECT_FALSE(p.IsInvoking("PingWith"));
    // Two frames would bring out a late call or a second error; the count must stay at one.
    w.frames(2);
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.has("Probe.PingWith on 'p' takes an int"));
    EXPECT_EQ(p.lastArg, 6);
}
