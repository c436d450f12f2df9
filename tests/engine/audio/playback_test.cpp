/*
 * Runs audio sources through frames and checks their clocks, pauses, lifecycle, gain and the
 * sharing of voices. On the silent device a test can read only the state of the sources; on the
 * recording device it also sees which voices were started, updated or stopped. A frame is worth
 * 0.1 s of audio here, so expected times are frame counts times 0.1, times the pitch. Tests run a
 * frame before they look at the device's record, since that is when the system has brought it up
 * to date.
 */
#include "audio_fixture.hpp"

#include <gtest/gtest.h>

namespace {

// One-second placeholders come from names the sounds folder does not have.
constexpr const char* OneSecond = "Tick";

} // namespace

TEST(SilentDevice, PlaybackTimeRunsAndTheClipEnds) {
    audiotest::World w;
    auto& s = w.source(OneSecond);
    EXPECT_NEAR(s.clipLength(), 1.0, 1e-3);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0);
    w.frames(4);
    EXPECT_NEAR(s.time(), 0.4, 1e-4);
    // Nine frames make 0.9 s, still inside the clip; the tenth reaches its end.
    w.frames(5);
    EXPECT_TRUE(s.isPlaying());
    w.frames(1);
    EXPECT_FALSE(s.isPlaying()); // ended exactly at its length
    // A source that has ended reports zero, not its length.
    EXPECT_FLOAT_EQ(s.time(), 0);
}

TEST(SilentDevice, LoopPitchAndTimeScale) {
    audiotest::World w;
    auto& looped = w.source(OneSecond, false, "loop");
    looped.loop = true;
    auto& fast = w.source(OneSecond, false, "fast");
    fast.pitch = 2;
    looped.play();
    fast.play();
    eng::Time::setTimeScale(0); // audio runs on real time
    w.frames(4);
    // Four frames at double pitch: 4 * 0.1 * 2 = 0.8.
    EXPECT_NEAR(fast.time(), 0.8, 1e-4);
    // After 13 frames the fast clip is long over, having needed five, and the looped one is at 1.3
    // s, which wraps to 0.3.
    w.frames(9);
    eng::Time::setTimeScale(1);
    EXPECT_FALSE(fast.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_NEAR(looped.time(), 0.3, 1e-4);
    looped.loop = false; // the switch acts on a clip already playing
    // 0.3 + 0.7 reaches the end of the clip, where it now stops and does not wrap.
    w.frames(7);
    EXPECT_FALSE(looped.isPlaying());
}

TEST(SilentDevice, PlayStartsFromTheTimeSetSinceTheLastStop) {
    audiotest::World w;
    auto& s = w.source(OneSecond);
    // Set on a stopped source, the time is kept as the place where play begins, until stop puts it
    // back to zero.
    s.setTime(0.5f);
    s.play();
    EXPECT_FLOAT_EQ(s.time(), 0.5f);
    // Moves the clock on to 0.7, so a play that merely carried on would be noticed.
    w.frames(2);
    s.play(); // restarts from the time that was set, not from where it is
    EXPECT_FLOAT_EQ(s.time(), 0.5f);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0);
    s.play();
    EXPECT_FLOAT_EQ(s.time(), 0);
    s.setTime(0.9f); // seeking while playing
    // 0.9 + 0.2 runs past the end, so the seek moved the running clock and not just the next
    // start.
    w.frames(2);
    EXPECT_FALSE(s.isPlaying());
}

TEST(ListenerPause, HoldsSourcesThatDoNotIgnoreIt) {
    audiotest::World w;
    auto& held = w.source(OneSecond, false, "held");
    auto& music = w.source(OneSecond, false, "music");
    music.ignoreListenerPause = true;
    held.play();
    music.play();
    w.frames(2);
    // From here only sources with ignoreListenerPause keep their clocks running.
    eng::AudioListener::pause = true;
    auto& late = w.source(OneSecond, false, "late");
    late.play(); // starts paused, heard at unpause
    w.frames(3);
    // A held source counts as playing and as paused at once; isPlaying alone does not tell that
    // its time is moving.
    EXPECT_TRUE(held.isPlaying());
    EXPECT_TRUE(held.isPaused());
    EXPECT_NEAR(held.time(), 0.2, 1e-4);
    EXPECT_FALSE(music.isPaused());
    // Music ran through all five frames, while the held source kept the 0.2 from the first two.
    EXPECT_NEAR(music.time(), 0.5, 1e-4);
    EXPECT_TRUE(late.isPaused());
    EXPECT_FLOAT_EQ(late.time(), 0);
    eng::AudioListener::pause = false;
    w.frames(1);
    EXPECT_NEAR(held.time(), 0.3, 1e-4);
    // The late source begins from zero at unpause; the three paused frames are not made up for.
    EXPECT_NEAR(late.time(), 0.1, 1e-4);
    held.pause(); // the source's own pause
    w.frames(1);
    EXPECT_TRUE(held.isPaused());
    EXPECT_NEAR(held.time(), 0.3, 1e-4);
    held.unPause();
    w.frames(1);
    EXPECT_NEAR(held.time(), 0.4, 1e-4);
}

TEST(SourceLifecycle, InactiveSourcesDoNotPlayAndDeactivationStops) {
    audiotest::World w;
    auto& s = w.source(OneSecond);
    s.play();
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    // Leaves only the warning from the refused play to be counted.
    w.warnings.clear();
    s.play();
    EXPECT_FALSE(s.isPlaying());
    ASSERT_EQ(w.warnings.size(), 1u);
    EXPECT_NE(w.warnings[0].find("disabled audio source"), std::string::npos);

    s.gameObject().SetActive(true);
    // The object is active again, so this refusal is due to the disabled component alone.
    s.setEnabled(false);
    s.play();
    EXPECT_FALSE(s.isPlaying());
    s.setEnabled(true);

    s.playOnAwake = true; // plays whenever it becomes active
    s.gameObject().SetActive(false);
    s.gameObject().SetActive(true);
    EXPECT_TRUE(s.isPlaying());
}

TEST(SourceLifecycle, OneShotsPlayBesideTheMainClip) {
    audiotest::World w;
    w.writeText("assets/sounds/placeholders.json", R"({"Short": {"length": 0.3}})");
    auto& s = w.source(OneSecond);
    // isPlaying takes one-shots into account, while time follows the main clip only.
    s.playOneShot({"Short"});
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0); // the main clip is not playing
    // Three frames use up the 0.3 s of the one-shot, and with no main clip running the source
    // falls silent.
    w.frames(3);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    s.playOneShot({"Short"});
    s.stop(); // ends one-shots too
    EXPECT_FALSE(s.isPlaying());
}

TEST(Mixing, GainFollowsVolumesDistanceAndTheListener) {
    audiotest::World w(true);
    auto& src = w.source(OneSecond);
    src.volume = 0.5f;
    src.play();
    w.frames(1);
    EXPECT_FLOAT_EQ(w.device->started.at(0).params.gain, 0); // no listener: silence
    EXPECT_NEAR(src.time(), 0.1, 1e-4);                      // but the clock runs

    auto& ear = w.object("ear");
    ear.addComponent<eng::AudioListener>();
    eng::AudioListener::volume = 0.5f;
    w.frames(1);
    // The source's 0.5 times the listener's 0.5.
    EXPECT_FLOAT_EQ(w.device->started.at(0).params.gain, 0.25f);
    // Takes the listener's volume out of the product, leaving the source's own 0.5.
    src.ignoreListenerVolume = true;
    w.frames(1);
    EXPECT_FLOAT_EQ(w.device->started.at(0).params.gain, 0.5f);

    src.spatialBlend = 1;
    src.minDistance = 2;
    src.maxDistance = 10;
    src.transform().setPosition({4, 0, 0});
    struct Case {
        eng::AudioRolloff mode;
        float distance, attenuation;
    };
    using R = eng::AudioRolloff;
    // With distances 2 and 10, logarithmic rolloff is 2 / distance: full at 1, a half at 4, and
    // held at 2 / 10 = 0.2 beyond the maximum. Linear falls from 1 to 0 between the two: (10 - 6)
    // / (10 - 2) = 0.5, and nothing is left at 12.
    for (Case c :
         {Case{R::Logarithmic, 1, 1}, Case{R::Logarithmic, 4, 0.5f}, Case{R::Logarithmic, 40, 0.2f},
          Case{R::Linear, 6, 0.5f}, Case{R::Linear, 12, 0}}) {
        src.rolloffMode = c.mode;
        EXPECT_NEAR(eng::AudioSystem::attenuation(src, c.distance), c.attenuation, 1e-5)
            << "distance " << c.distance;
    }
    src.rolloffMode = R::Logarithmic;
    ear.transform().setEulerAngles({0, 90, 0}); // facing +X: the source is straight ahead
    w.frames(1);
    const auto& p = w.device->started.at(0).params;
    // Volume 0.5 times the attenuation 2 / 4; the listener's volume is still ignored.
    EXPECT_NEAR(p.gain, 0.25f, 1e-5);
    // The source is 4 units away but the position has length 1: the device gets a direction in the
    // listener's own axes, and distance is already in the gain.
    EXPECT_NEAR(p.position.z, 1, 1e-4);
    EXPECT_NEAR(p.position.x, 0, 1e-4);
}

TEST(Mixing, TheNewestListenerWinsAndASecondOneWarnsOnce) {
    audiotest::World w;
    auto* a = w.object("a").addComponent<eng::AudioListener>();
    auto* b = w.object("b").addComponent<eng::AudioListener>();
    auto* c = w.object("c").addComponent<eng::AudioListener>();
    EXPECT_EQ(w.audio->activeListener(), c);
    // Three listeners are enabled at once, yet only one warning comes.
    EXPECT_EQ(w.warnings.size(), 1u);
    c->setEnabled(false);
    EXPECT_EQ(w.audio->activeListener(), b);
    // Enabling again makes the oldest listener the newest, so the order follows enabling and not
    // creation.
    a->setEnabled(false);
    a->setEnabled(true);
    EXPECT_EQ(w.audio->activeListener(), a);
}

TEST(Mixing, TheFarthestSourcesAreVirtualisedAndKeepTheirTime) {
    audiotest::World w(true);
    w.object("ear").addComponent<eng::AudioListener>();
    std::vector<eng::AudioSource*> s;
    for (int i = 0; i < 3; ++i) {
        auto& src = w.source(OneSecond, false, "s" + std::to_string(i));
        src.spatialBlend = 1;
        // The sources stand 1, 2 and 3 units from the listener, so s2 is the one left without a
        // voice.
        src.transform().setPosition({0, 0, float(i + 1)});
        src.play();
        s.push_back(&src);
    }
    w.frames(1);
    EXPECT_EQ(w.device->live(), 2); // two voices: the farthest is virtual
    ASSERT_EQ(w.device->started.size(), 2u);
    s[2]->transform().setPosition({0, 0, 0.5f}); // now the nearest
    w.frames(2);
    EXPECT_EQ(w.device->live(), 2);
    // The third entry is a new voice for s2; s0 keeps the one it had.
    ASSERT_EQ(w.device->started.size(), 3u);
    // Its clock ran on without a voice, so the new voice starts 0.2 s in and not at zero.
    EXPECT_NEAR(w.device->started[2].offset, 0.2, 1e-4); // resumed at its own time
    EXPECT_FALSE(w.device->started[1].live);             // s1 is the farthest now
    EXPECT_TRUE(s[1]->isPlaying());
}

TEST(SceneData, SourcesLoadFromASceneAndPlayOnAwake) {
    audiotest::World w;
    std::filesystem::create_directories(w.root / "scenes");
    w.writeText("scenes/room.json", R"({"objects": [
      {"id": "radio", "components": [
        {"type": "AudioSource", "clip": "Tick", "volume": 0.5, "loop": true, "spatialBlend": 1,
         "minDistance": 2, "maxDistance": 8, "rolloffMode": 1, "ignoreListenerPause": true}]},
      {"id": "ear", "components": [{"type": "AudioListener"}]}]})");
    ASSERT_TRUE(w.engine.loadSceneNow("room"));
    auto* s = w.engine.scene()->findById("radio")->get<eng::AudioSource>();
    // The scene gives the mode as the number 1.
    EXPECT_EQ(s->rolloffMode, eng::AudioRolloff::Linear);
    EXPECT_TRUE(s->ignoreListenerPause);
    EXPECT_TRUE(s->isPlaying()); // playOnAwake is on by default
    EXPECT_NE(w.audio->activeListener(), nullptr);
    // 1.5 s of a one-second loop leaves 0.5.
    w.frames(15);
    EXPECT_NEAR(s->time(), 0.5, 1e-4); // looped once
}

TEST(SilentDevice, AnotherClipStopsAPlayingSourceAndTheSameClipDoesNot) {
    audiotest::World w(true);
    auto& s = w.source(OneSecond);
    s.loop = true;
    s.play();
    w.frames(3);
    s.setClip({OneSecond}); // the clip it has: playback goes on
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.3, 1e-4);
    // The loop and the one-shot now fill both voices of the device.
    s.playOneShot({"Knock"});
    w.frames(1);
    ASSERT_EQ(w.device->live(), 2);
    // A start time the change of clip must discard; otherwise play would begin at 0.6 below.
    s.setTime(0.6f);
    s.setClip({"Gravel"}); // a footstep on another ground
    EXPECT_EQ(s.clip().name, "Gravel");
    EXPECT_TRUE(s.isPlaying()) << "the one-shot plays on";
    w.frames(1);
    ASSERT_EQ(w.device->live(), 1);
    EXPECT_EQ(w.device->started[0].live, false) << "the old clip's voice stopped";
    EXPECT_FLOAT_EQ(s.time(), 0);
    s.play();
    EXPECT_FLOAT_EQ(s.time(), 0) << "the new clip starts from its beginning";
    w.frames(1);
    // The loop and the one-shot were the first two entries, so Gravel is at index 2.
    ASSERT_EQ(w.device->started.size(), 3u);
    EXPECT_EQ(w.device->started[2].clip->name, "Gravel");
}
