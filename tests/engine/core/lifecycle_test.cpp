/*
 * Pins down when component callbacks run and in what order, from scene load through activation,
 * frames and destruction to shutdown. Probes append "label:Callback" to one shared journal; a test
 * clears it, performs an action or runs some frames, then compares the entries, so each clear
 * marks the start of what is being checked. Activation and instantiation take effect inside the
 * call, while Start and destruction wait for a frame. The last tests cover throwing callbacks and
 * which classes the frame loop visits.
 */
#include "probe.hpp"

#include <gtest/gtest.h>

using test::journal;
using Strings = std::vector<std::string>;

namespace {

// Keeps, in order, the entries that end in `call` and have something before it. The leading colon
// matters: ":Update" matches "a:Update" but not "a:LateUpdate". An entry from a probe with no
// label, such as ":Awake", is dropped because it is no longer than the suffix.
Strings only(const Strings& all, const std::string& call) {
    Strings out;
    for (auto& s : all)
        if (s.size() > call.size() && s.compare(s.size() - call.size(), call.size(), call) == 0)
            out.push_back(s);
    return out;
}

} // namespace

TEST(Lifecycle, SceneLoadRunsAwakeAndEnableByExecutionOrderThenStartNextFrame) {
    test::World w;
    ASSERT_TRUE(w.engine.loadSceneNow("lifecycle").ok());
    // c and d are absent because c starts inactive and d sits below it.
    EXPECT_EQ(journal(),
              (Strings{"e:Awake", "e:OnEnable", "a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    journal().clear();
    w.frames(1);
    EXPECT_EQ(journal(), (Strings{"e:Start", "a:Start", "b:Start", "a:Update", "b:Update",
                                  "a:LateUpdate", "b:LateUpdate"}));
}

TEST(Lifecycle, ActivationWakesTheSubtreeAndStartsOnTheNextStartPhase) {
    test::World w;
    ASSERT_TRUE(w.engine.loadSceneNow("lifecycle").ok());
    w.frames(1);
    journal().clear();
    eng::GameObject* c = w.engine.scene()->findById("c");
    c->SetActive(true);
    // All of this happens inside SetActive, with no frame run. Each object gets Awake and then
    // OnEnable before its child gets either.
    EXPECT_EQ(journal(), (Strings{"c:Awake", "c:OnEnable", "d:Awake", "d:OnEnable"}));
    journal().clear();
    c->SetActive(true); // same value: nothing
    EXPECT_TRUE(journal().empty());
    w.frames(1);
    EXPECT_EQ(only(journal(), ":Start"), (Strings{"c:Start", "d:Start"}));
    journal().clear();
    c->SetActive(false);
    EXPECT_EQ(journal(), (Strings{"c:OnDisable", "d:OnDisable"}));
    journal().clear();
    c->SetActive(true); // Awake and Start only once
    w.frames(1);
    EXPECT_EQ(only(journal(), ":Awake"), Strings{});
    EXPECT_EQ(only(journal(), ":Start"), Strings{});
    EXPECT_EQ(only(journal(), ":OnEnable"), (Strings{"c:OnEnable", "d:OnEnable"}));
}

TEST(Lifecycle, ChildUnderInactiveParentWaitsForIt) {
    test::World w;
    ASSERT_TRUE(w.engine.loadSceneNow("lifecycle").ok());
    eng::GameObject* d = w.engine.scene()->findById("d");
    // Switching d's own flag off and on changes nothing that runs, since its parent c is still
    // inactive.
    d->SetActive(false);
    d->SetActive(true);
    EXPECT_FALSE(d->activeInHierarchy());
    EXPECT_EQ(only(journal(), ":Awake").size(), 3u); // e, a, b: never d
}

TEST(Lifecycle, DisablingAComponentStopsItsUpdatesButNotAwake) {
    test::World w;
    eng::Scene& s = w.empty();
    auto& g = s.createObject("g");
    auto* p = g.addComponent<test::Probe>();
    p->label = "p";
    EXPECT_EQ(journal(), (Strings{":Awake", ":OnEnable"})); // label set after the call
    journal().clear();
    p->setEnabled(false);
    // Start has not run yet when the component is disabled. It is held back, not lost, and comes
    // after the component is enabled again.
    w.frames(2);
    EXPECT_EQ(journal(), Strings{"p:OnDisable"});
    journal().clear();
    p->setEnabled(true);
    w.frames(1);
    EXPECT_EQ(journal(), (Strings{"p:OnEnable", "p:Start", "p:Update", "p:LateUpdate"}));
}

TEST(Lifecycle, ComponentMayDisableItselfInOnEnable) {
    test::World w;
    eng::Scene& s = w.empty();
    auto& g = s.createObject("g");
    // Keeps OnEnable from running during addComponent, before the label and the flag are set.
    g.SetActive(false);
    auto* p = g.addComponent<test::Probe>();
    p->label = "p";
    p->disableSelfOnEnable = true;
    g.SetActive(true);
    w.frames(1);
    // OnDisable follows within the same activation, so by the time the frame runs the component is
    // disabled and gets neither Start nor Update.
    EXPECT_EQ(journal(), (Strings{"p:Awake", "p:OnEnable", "p:OnDisable"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadNull) {
    test::World w;
    ASSERT_TRUE(w.engine.loadSceneNow("lifecycle").ok());
    w.frames(1);
    journal().clear();
    eng::GameObject* a = w.engine.scene()->findById("a");
    eng::Ref<eng::GameObject> ref(a);
    eng::Ref<test::Probe> probe(a->get<test::Probe>());
    eng::Destroy(*a);
    eng::Destroy(*a); // twice is a no-op
    EXPECT_TRUE(ref); // alive until the end of the frame
    EXPECT_TRUE(journal().empty());
    w.frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probe);
    EXPECT_EQ(w.engine.scene()->findById("a"), nullptr);
    // b was not passed to Destroy; it goes with its parent. In the journal below OnDisable runs
    // from parent to child, and OnDestroy the other way.
    EXPECT_EQ(w.engine.scene()->findById("b"), nullptr);
    // This frame's updates ran before the destruction; children are destroyed first.
    EXPECT_EQ(journal(), (Strings{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate",
                                  "a:OnDisable", "b:OnDisable", "b:OnDestroy", "a:OnDestroy"}));
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
    test::World w;
    eng::Scene& s = w.empty();
    eng::Ref<eng::GameObject> g(&s.createObject("g"));
    eng::Destroy(*g, 0.1f);
    w.frames(4); // 0.08 s
    EXPECT_TRUE(g);
    // The fifth frame brings game time to 0.10 s, and the object is gone by the end of that same
    // frame.
    w.frames(1);
    EXPECT_FALSE(g);
}

TEST(Lifecycle, OnDestroyOnlyAfterAwake) {
    test::World w;
    ASSERT_TRUE(w.engine.loadSceneNow("lifecycle").ok());
    journal().clear();
    eng::Destroy(*w.engine.scene()->findById("c")); // never active
    w.frames(1);
    // c never had Awake, so it has nothing to undo and is removed without the callback.
    EXPECT_EQ(only(journal(), ":OnDestroy"), Strings{});
}

TEST(Lifecycle, UnloadAndQuitRunDisableDestroyAndQuitCalls) {
    test::World w;
    ASSERT_TRUE(w.engine.loadSceneNow("lifecycle").ok());
    w.frames(1);
    journal().clear();
    w.engine.shutdown();
    EXPECT_EQ(only(journal(), ":OnApplicationQuit"),
              (Strings{"a:OnApplicationQuit", "b:OnApplicationQuit"}));
    // c and d never woke, so they appear in none of these lists.
    EXPECT_EQ(only(journal(), ":OnDisable"), (Strings{"a:OnDisable", "b:OnDisable"}));
    EXPECT_EQ(only(journal(), ":OnDestroy").size(), 2u);
}

TEST(Lifecycle, AChildMadeARootWhileTheSceneUnloadsIsStillDestroyed) {
    // Changes the hierarchy from inside a callback that runs during the unload: the item leaves
    // its parent and becomes a root while the scene is being torn down. The base call comes first
    // so that the journal still records the event.
    struct LetGo : test::Probe {
        void OnDisable() override {
            Probe::OnDisable();
            transform().setParent(nullptr);
        }
    };
    test::World w;
    eng::Scene& s = w.empty();
    eng::GameObject& hand = s.createObject("hand");
    hand.addComponent<test::Probe>()->label = "hand";
    s.createObject("item", &hand.transform()).addComponent<LetGo>()->label = "item";
    journal().clear();
    w.engine.shutdown();
    // Each object appears once, so the item is neither missed as a former child nor destroyed
    // again as a new root.
    EXPECT_EQ(only(journal(), ":OnDestroy"), (Strings{"item:OnDestroy", "hand:OnDestroy"}));
}

TEST(Lifecycle, InstantiateWakesTheCopyInsideTheCall) {
    test::World w;
    eng::Scene& s = w.empty();
    eng::GameObject* crate = s.instantiate("Crate", {1, 2, 3}, eng::math::Identity);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(journal(), (Strings{"crate:Awake", "crate:OnEnable"}));
    EXPECT_EQ(crate->name(), "Crate");
    EXPECT_EQ(crate->transform().position(), eng::Vec3(1, 2, 3));
    // With identity rotation, the Lid's offset of one unit up turns the crate's (1, 2, 3) into (1,
    // 3, 3).
    EXPECT_EQ(crate->transform().find("Lid")->position(), eng::Vec3(1, 3, 3));
}

TEST(Lifecycle, ExceptionsInCallbacksAreLoggedAndTheFrameGoesOn) {
    struct Thrower : eng::Behaviour {
        // Borrows Probe's class info instead of registering a class. The frame loop picks
        // components by the class's perFrame flag, which Probe has, so this Update is reached.
        const eng::ClassInfo& classInfo() const override { return eng::classInfoOf<test::Probe>(); }
        void Update() override { throw std::runtime_error("boom"); }
    };
    test::World w;
    eng::Scene& s = w.empty();
    s.createObject("t").addComponent<Thrower>();
    auto* p = s.createObject("p").addComponent<test::Probe>();
    p->label = "p";
    int before = eng::Log::errorCount();
    // No sink keeps the expected error out of the output; the error count still goes up.
    auto old = eng::Log::setSink(nullptr);
    w.frames(1);
    eng::Log::setSink(old);
    EXPECT_EQ(eng::Log::errorCount(), before + 1);
    EXPECT_EQ(only(journal(), ":Update"), Strings{"p:Update"});
}

namespace {
// Behaviours with one per-frame call each, and one with none of its own.
struct Fixed : eng::Behaviour {
    ENG_COMPONENT(Fixed)
public:
    static void Reflect(eng::ClassBuilder<Fixed>&) {}
    void FixedUpdate() override { journal().push_back("Fixed:FixedUpdate"); }
};
struct Late : eng::Behaviour {
    ENG_COMPONENT(Late)
public:
    static void Reflect(eng::ClassBuilder<Late>&) {}
    void LateUpdate() override { journal().push_back("Late:LateUpdate"); }
};
// Overrides nothing, so its entry in the journal reads "Late:LateUpdate", written by the inherited
// method.
struct LateChild : Late {
    ENG_COMPONENT(LateChild)
public:
    static void Reflect(eng::ClassBuilder<LateChild>&) {}
};
struct StartOnly : eng::Behaviour {
    ENG_COMPONENT(StartOnly)
public:
    static void Reflect(eng::ClassBuilder<StartOnly>&) {}
    void Start() override { journal().push_back("StartOnly:Start"); }
};
} // namespace

// The frame loop visits only classes with a per-frame call of their own or inherited.
TEST(Lifecycle, PerFrameCallsReachTheClassesThatHaveThem) {
    EXPECT_TRUE(eng::classInfoOf<Fixed>().perFrame);
    EXPECT_TRUE(eng::classInfoOf<Late>().perFrame);
    EXPECT_TRUE(eng::classInfoOf<LateChild>().perFrame) << "inherited from Late";
    EXPECT_TRUE(eng::classInfoOf<test::Probe>().perFrame);
    EXPECT_FALSE(eng::classInfoOf<StartOnly>().perFrame);
    test::World w;
    eng::GameObject& g = w.empty().createObject("g");
    g.addComponent<Fixed>();
    g.addComponent<LateChild>();
    g.addComponent<StartOnly>();
    journal().clear();
    // 0.02 s holds exactly one fixed step, so FixedUpdate appears once.
    w.frames(1, 0.02f);
    EXPECT_EQ(journal(), (Strings{"StartOnly:Start", "Fixed:FixedUpdate", "Late:LateUpdate"}));
}
