/*
 * Plays video clips on game time and checks the frame reached, the end of a clip and the play
 * state. Clip lengths come from a small table written into the world's assets, and each frame of
 * the world adds 0.1 s times the playback speed, so expected frame numbers can be worked out by
 * hand.
 */
#include "fx_fixture.hpp"

#include <gtest/gtest.h>

namespace {

// The remark after the brace is part of the JSON text, so the table's reader has to accept
// comments.
const char* Table = R"({ // frame counts of the clips we name
  "blink": {"frames": 30, "fps": 30},
  "intro": {"frames": 48, "fps": 24}
})";

eng::VideoPlayer& player(fxtest::World& w, const std::string& clip, bool loop = false) {
    return w.add<eng::VideoPlayer>(w.object("video"), [&](eng::VideoPlayer& v) {
        v.clip.name = clip;
        v.isLooping = loop;
    });
}

} // namespace

TEST(Video, ClipsComeFromTheTableOrDefaults) {
    fxtest::World w(Table);
    auto& v = player(w, "intro");
    EXPECT_EQ(v.frameCount(), 48);
    EXPECT_DOUBLE_EQ(v.frameRate(), 24);
    EXPECT_DOUBLE_EQ(v.length(), 2);
    // The lookup follows the current name, and a clip missing from the table gets 150 frames at 30
    // fps.
    v.clip.name = "unlisted";
    EXPECT_EQ(v.frameCount(), 150);
    EXPECT_DOUBLE_EQ(v.frameRate(), 30);
}

TEST(Video, PlaysOnGameTimeAtItsSpeed) {
    fxtest::World w(Table);
    auto& v = player(w, "blink");
    EXPECT_FALSE(v.isPlaying());
    v.playbackSpeed = 0.8f;
    v.play();
    EXPECT_TRUE(v.isPlaying());
    // 5 × 0.1 s × 0.8 = 0.4 s, which is frame 12 at 30 fps.
    w.frames(5);
    EXPECT_EQ(v.frame(), 12);
    eng::Time::setTimeScale(0);
    w.frames(5);
    EXPECT_EQ(v.frame(), 12);
    eng::Time::setTimeScale(1);
    v.setFrame(0); // rewound, still playing
    EXPECT_EQ(v.frame(), 0);
    EXPECT_TRUE(v.isPlaying());
    // Seeking past the end clamps to the frame count, 30, and not to a last index of 29.
    v.setFrame(1000);
    EXPECT_EQ(v.frame(), 30);
    EXPECT_NE(v.cardText().find("blink"), std::string::npos);
}

TEST(Video, TheEndStopsAClipOrLoopsItAndTellsTheListeners) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        fxtest::World w(Table);
        auto& v = player(w, "blink", loop);
        int ends = 0, removedCalls = 0;
        v.addLoopPointListener([&](eng::VideoPlayer&) { ++ends; });
        int removed = v.addLoopPointListener([&](eng::VideoPlayer&) { ++removedCalls; });
        v.removeLoopPointListener(removed);
        v.play();
        // The clip lasts 30 / 30 = 1 s, so nine frames stop just short of its end and the tenth
        // reaches it.
        w.frames(9);
        EXPECT_EQ(ends, 0);
        w.frames(1);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(v.isPlaying(), loop);
        EXPECT_EQ(v.frame(), loop ? 0 : 30);
        // One more second completes a second loop, while the clip that ended stays stopped and
        // reports nothing more.
        w.frames(10);
        EXPECT_EQ(ends, loop ? 2 : 1);
        EXPECT_EQ(removedCalls, 0);
    }
}

TEST(Video, StopRewindsAndDeactivationStops) {
    fxtest::World w(Table);
    auto& v = player(w, "blink");
    v.play();
    w.frames(3);
    v.pause();
    EXPECT_TRUE(v.isPaused());
    // Paused time does not count: the clip stays at 0.3 s × 30 = 9 and resumes from there.
    w.frames(3);
    EXPECT_EQ(v.frame(), 9);
    v.play(); // resumes
    w.frames(1);
    EXPECT_EQ(v.frame(), 12);
    v.stop();
    EXPECT_FALSE(v.isPlaying());
    EXPECT_EQ(v.frame(), 0);
    v.play();
    v.gameObject().SetActive(false);
    EXPECT_FALSE(v.isPlaying());
    // Emptied so that the one warning counted below comes from play() on an inactive object.
    w.warnings.clear();
    v.play();
    EXPECT_FALSE(v.isPlaying());
    EXPECT_EQ(w.warnings.size(), 1u);
}

TEST(SceneData, EffectsLoadFromAScene) {
    fxtest::World w(Table);
    std::filesystem::create_directories(w.root / "scenes");
    w.writeText("scenes/fx.json", R"({"objects": [
      {"id": "fx", "components": [
        {"type": "ParticleSystem", "maxParticles": 7, "emissionRate": 100, "startColor": "#FF0000",
         "worldSpace": false},
        {"type": "VideoPlayer", "clip": "intro", "playOnAwake": true, "isLooping": true,
         "playbackSpeed": 0.8, "targetTexture": "Screen"}]}]})");
    ASSERT_TRUE(w.engine.loadSceneNow("fx"));
    auto* g = w.engine.scene()->findById("fx");
    auto* p = g->get<eng::ParticleSystem>();
    auto* v = g->get<eng::VideoPlayer>();
    EXPECT_EQ(p->startColor, eng::Color(1, 0, 0, 1));
    EXPECT_TRUE(v->isPlaying());
    EXPECT_EQ(v->targetTexture, "Screen");
    // One frame would emit 100 × 0.1 = 10 particles, but the maximum holds them at 7. The video
    // reaches 0.08 s × 24 = 1.92, and the fraction is dropped.
    w.frames(1);
    EXPECT_EQ(p->particleCount(), 7);
    EXPECT_EQ(v->frame(), 1); // 0.1 s × 0.8 at 24 fps
}
