#pragma once
// A sound emitter on an object. Playback runs on real time (pitch ignores the time scale)
// and its clock advances with or without an output device. See docs/engine/audio.md.
#include "engine/audio/backend.hpp"
#include "engine/core/reflect.hpp"

#include <memory>
#include <vector>

namespace eng {

class AudioSystem;

enum class AudioRolloff { Logarithmic = 0, Linear = 1 };

class AudioSource : public Behaviour {
    ENG_COMPONENT(AudioSource)
public:
    float volume = 1; // 0..1
    float pitch = 1;  // playback rate; 0 holds the sound
    bool loop = false;
    bool playOnAwake = true; // plays whenever the source becomes active and enabled
    bool mute = false;
    float spatialBlend = 0; // 0 = 2D, 1 = fully 3D
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloff rolloffMode = AudioRolloff::Logarithmic;
    bool ignoreListenerVolume = false;
    bool ignoreListenerPause = false;

    static void Reflect(ClassBuilder<AudioSource>& c);

    const AssetRef& clip() const { return clip_; }
    /// Another clip stops the playing one (one-shots play on) and the next play() starts the
    /// new clip from 0; the clip already set changes nothing.
    void setClip(const AssetRef& c);

    /// Starts the clip from the time set since the last stop (else 0); restarts when
    /// already playing. An inactive or disabled source does not play (warning).
    void play();
    /// Ends playback (one-shots too); the time goes back to 0.
    void stop();
    void pause() { paused_ = true; }
    void unPause() { paused_ = false; }
    /// Plays another clip over this source's settings, independent of play/stop of the main
    /// clip except that stop() ends it as well.
    void playOneShot(const AssetRef& oneShot, float volumeScale = 1);

    /// True while the main clip or a one-shot plays, also while paused.
    bool isPlaying() const { return playing_ || !oneShots_.empty(); }
    /// Playing but held by pause() or by the listener pause.
    bool isPaused() const;
    /// Seconds into the main clip.
    float time() const { return float(playing_ ? main_.time : cue_); }
    void setTime(float seconds);
    /// Length of `clip` in seconds (0 without an audio system or clip).
    float clipLength();

    // Used by the audio system.
    struct Playback {
        std::shared_ptr<const AudioClip> clip;
        double time = 0;
        bool loop = false;
        float volumeScale = 1;
        VoiceId voice = 0;
    };
    /// Advances by real seconds unless held by a pause; ended playbacks are released.
    void advance(double realDt);
    bool heldByPause() const;
    template <typename F> void forEachPlayback(F&& fn) {
        if (playing_) fn(main_);
        for (Playback& p : oneShots_)
            fn(p);
    }
    void setSystem(AudioSystem* s) { system_ = s; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSystem* system();
    void release(Playback& p);
    static bool step(Playback& p, double dt); // false when a non-looping clip ended
    void stopMain();

    AssetRef clip_;
    AudioSystem* system_ = nullptr;
    bool playing_ = false;
    bool paused_ = false;
    double cue_ = 0;
    Playback main_;
    std::vector<Playback> oneShots_;
};

} // namespace eng
