#include "probe.hpp"

#include <gtest/gtest.h>

namespace {

struct Quiet {
    eng::Log::Sink old = eng::Log::setSink(nullptr);
    int errors = eng::Log::errorCount();
    ~Quiet() { eng::Log::setSink(old); }
    int newErrors() const { return eng::Log::errorCount() - errors; }
};

test::Probe& probe(test::World& w, const std::string& label = "p") {
    auto* p = w.empty().createObject(label).addComponent<test::Probe>();
    p->label = label;
    return *p;
}

} // namespace

TEST(DelayedCalls, FireOnALaterFrameOnGameTime) {
    test::World w;
    auto& p = probe(w);
    p.Invoke("Ping", 0.f);
    EXPECT_TRUE(p.IsInvoking("Ping"));
    EXPECT_EQ(p.pings, 0); // never in the frame it was scheduled
    eng::Time::setTimeScale(0);
    w.frames(1);
    EXPECT_EQ(p.pings, 1); // a zero delay fires next frame even at time scale 0
    p.Invoke("Ping", 0.05f);
    w.frames(10);
    EXPECT_EQ(p.pings, 1); // a positive delay is frozen
    eng::Time::setTimeScale(1);
    w.frames(3);
    EXPECT_EQ(p.pings, 2);
    EXPECT_FALSE(p.IsInvoking("Ping"));
}

TEST(DelayedCalls, RepeatAtMostOncePerFrameAndCancel) {
    test::World w;
    auto& p = probe(w);
    p.InvokeRepeating("Ping", 0.f, 0.001f); // shorter than a frame
    w.frames(5);
    EXPECT_EQ(p.pings, 5);
    p.CancelInvoke("Ping");
    w.frames(2);
    EXPECT_EQ(p.pings, 5);
    EXPECT_FALSE(p.IsInvoking());

    Quiet q;
    p.InvokeRepeating("Ping", 0.f, 0.f); // refused
    p.Invoke("NoSuchMethod", 0.f);       // refused
    EXPECT_EQ(q.newErrors(), 2);
    EXPECT_FALSE(p.IsInvoking());
}

TEST(DelayedCalls, SeveralPendingOfOneNameAllFire) {
    test::World w;
    auto& p = probe(w);
    p.Invoke("Ping", 0.02f);
    p.Invoke("Ping", 0.04f);
    w.frames(3);
    EXPECT_EQ(p.pings, 2);
}

TEST(DelayedCalls, SurviveDeactivationButNotDestruction) {
    test::World w;
    auto& p = probe(w);
    p.Invoke("Ping", 0.03f);
    p.gameObject().SetActive(false);
    w.frames(3);
    EXPECT_EQ(p.pings, 1);
    p.Invoke("Ping", 0.f); // scheduling on an inactive object is allowed
    w.frames(1);
    EXPECT_EQ(p.pings, 2);

    p.Invoke("Ping", 0.02f);
    eng::Destroy(p.gameObject());
    w.frames(3); // dropped with its target, no crash
    EXPECT_EQ(w.engine.invokes().count(), 0u);
}

TEST(Messages, ReachEveryReceiverAndIgnoreTheOthers) {
    test::World w;
    eng::Scene& s = w.empty();
    auto& g = s.createObject("g");
    auto* a = g.addComponent<test::Probe>();
    auto* b = g.addComponent<test::Probe>();
    g.addComponent<test::AllTypes>(); // has no such method
    b->setEnabled(false);             // disabled components still receive
    EXPECT_EQ(g.SendMessage("Ping"), 2);
    EXPECT_EQ(a->pings, 1);
    EXPECT_EQ(b->pings, 1);
    EXPECT_EQ(g.SendMessage("PingWith", 42), 2);
    EXPECT_EQ(a->lastArg, 42);
    EXPECT_EQ(g.SendMessage("PingWith", 3.9f), 2); // a float argument converts
    EXPECT_EQ(a->lastArg, 3);

    Quiet q;
    EXPECT_EQ(g.SendMessage("Nobody"), 0);
    EXPECT_EQ(q.newErrors(), 0);
    EXPECT_EQ(g.SendMessage("Nobody", eng::GameObject::Receiver::Require), 0);
    EXPECT_EQ(q.newErrors(), 1);

    g.SetActive(false); // inactive objects receive nothing
    EXPECT_EQ(g.SendMessage("Ping"), 0);
    EXPECT_EQ(a->pings, 1);
}
