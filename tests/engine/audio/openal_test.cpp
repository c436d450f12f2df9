#include "engine/audio/openal_backend.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

// OpenAL Soft's "null" driver mixes without a sound card, so the real backend runs here.
TEST(OpenAlBackend, PlaysSeeksAndStopsVoicesOnTheNullDriver) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    auto opened = eng::OpenAlBackend::open(2);
    if (!opened) GTEST_SKIP() << opened.status().message();
    auto& al = *opened.value();
    EXPECT_EQ(al.maxVoices(), 2);
    EXPECT_TRUE(al.needsSamples());

    eng::PlaceholderSound tone;
    auto clip = eng::makePlaceholder("tone", tone);
    eng::VoiceParams p;
    eng::VoiceId a = al.start(clip, 0.25, false, p);
    eng::VoiceId b = al.start(clip, 0, true, p);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(al.start(clip, 0, false, p), 0u); // both voices busy
    p.paused = true;
    p.gain = 0.5f;
    al.update(a, p);
    al.seek(a, 0.5);
    al.stop(a);
    EXPECT_NE(al.start(clip, 0, false, p), 0u); // the stopped voice is free again

    eng::AudioClip empty; // a clip without samples cannot sound
    al.stop(b);
    EXPECT_EQ(al.start(empty, 0, false, p), 0u);
}
