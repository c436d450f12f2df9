/*
 * Checks two lookups whose answer depends on what exists at the moment: the current engine, which
 * is there only while a test::World lives, and a scene's first component of a type, which moves on
 * as objects are destroyed.
 */
#include "probe.hpp"

#include <gtest/gtest.h>

TEST(EngineDeathTest, CurrentWithoutAnEngineStopsWithAMessage) {
    // The threadsafe style runs the test binary again for each death check, so the child reaches
    // the statement in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(eng::Engine::currentOrNull(), nullptr);
    EXPECT_DEATH((void)eng::Engine::current().clock().frameCount,
                 "Engine::current\\(\\) called with no engine");
    {
        test::World w;
        EXPECT_EQ(&eng::Engine::current(), &w.engine);
    }
    // Once the last engine is gone there is none again.
    EXPECT_DEATH((void)eng::Engine::current().clock().frameCount,
                 "Engine::current\\(\\) called with no engine");
}

TEST(SceneLookup, FindFirstWalksTheSceneInOrderThroughInactiveObjects) {
    test::World w;
    ASSERT_TRUE(w.engine.loadSceneNow("lifecycle").ok());
    const eng::Scene& scene = *w.engine.scene();
    ASSERT_NE(scene.findFirst<test::Probe>(), nullptr);
    EXPECT_EQ(scene.findFirst<test::Probe>()->label, "a");
    EXPECT_EQ(scene.findFirst<test::EarlyProbe>()->label, "e");
    // Asking for the base type also finds derived components, here the Probe on a.
    EXPECT_EQ(scene.findFirst<eng::Behaviour>()->className(), "Probe");
    eng::Destroy(*w.engine.scene()->findById("a")); // and its child b with it
    w.frames(1);
    ASSERT_NE(scene.findFirst<test::Probe>(), nullptr);
    EXPECT_EQ(scene.findFirst<test::Probe>()->label, "c") << "c is inactive";
    eng::Destroy(*w.engine.scene()->findById("c"));
    w.frames(1);
    EXPECT_EQ(scene.findFirst<test::Probe>(), nullptr);
}
