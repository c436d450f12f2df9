/*
 * Holds the playback state of one source: a main clip and any number of overlapping one-shots.
 * Starting a sound here only fills in a Playback with voice 0; the audio system then calls advance
 * to move the clocks and afterwards gives out the device voices. system_ is set and cleared by the
 * audio system, and release and setTime reach the device through it.
 */
#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

void AudioSource::Reflect(ClassBuilder<AudioSource>& c) {
    c.field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("rolloffMode", &AudioSource::rolloffMode)
        .field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop)
        .method("Pause", &AudioSource::pause)
        .method("UnPause", &AudioSource::unPause);
}
ENG_REGISTER(AudioSource)

AudioSystem* AudioSource::system() {
    // Another component's OnEnable may play this source before its own OnEnable ran.
    if (!system_)
        if (AudioSystem* s = engine().system<AudioSystem>()) s->add(*this);
    // A successful add has set system_ through setSystem. The flag is shared by all sources, so
    // the warning appears once.
    if (!system_) {
        static bool warned = false;
        if (!warned) Log::warning("AudioSource: no AudioSystem in the engine; sources stay silent");
        warned = true;
    }
    return system_;
}

void AudioSource::OnEnable() {
    if (AudioSystem* s = engine().system<AudioSystem>()) s->add(*this);
    if (playOnAwake && !clip_.empty()) play();
}

void AudioSource::OnDisable() {
    // Must come before remove, which clears system_; release could then no longer stop the voices
    // on the device.
    stop();
    if (system_) system_->remove(*this);
}

void AudioSource::OnDestroy() {
    if (system_) system_->remove(*this);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Log::warning("Can not play a disabled audio source ('" + name() + "')");
        return;
    }
    AudioSystem* sys = system();
    if (!sys || clip_.empty()) return;
    // The old voice id is lost when main_ is replaced, so its voice has to be stopped first.
    if (playing_) release(main_);
    main_ = Playback{sys->clips().get(clip_.name), 0, loop, 1, 0};
    // A cue of 5 on a 3 second clip starts at 3, and the next step ends it or, when looping, wraps
    // it. The cue is kept, so another play() before a stop returns to it.
    main_.time = std::min(cue_, main_.clip->length());
    playing_ = true;
    paused_ = false;
}

void AudioSource::setClip(const AssetRef& c) {
    if (c == clip_) return;
    clip_ = c;
    stopMain();
}

// Also reached when the clip runs out, so a natural end resets the cue just as a stop does.
// One-shots are left alone.
void AudioSource::stopMain() {
    if (playing_) release(main_);
    playing_ = false;
    cue_ = 0;
}

void AudioSource::stop() {
    stopMain();
    for (Playback& p : oneShots_)
        release(p);
    oneShots_.clear();
}

void AudioSource::playOneShot(const AssetRef& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::warning("Can not play a disabled audio source ('" + name() + "')");
        return;
    }
    AudioSystem* sys = system();
    if (!sys || oneShot.empty()) return;
    oneShots_.push_back(Playback{sys->clips().get(oneShot.name), 0, false, volumeScale, 0});
}

bool AudioSource::heldByPause() const {
    return paused_ || (AudioListener::pause && !ignoreListenerPause);
}

bool AudioSource::isPaused() const {
    return isPlaying() && heldByPause();
}

void AudioSource::setTime(float seconds) {
    double t = std::max(0.0, double(seconds));
    if (playing_) {
        double len = main_.clip->length();
        main_.time = len > 0 ? std::min(t, len) : 0.0;
        // A playback without a voice needs no seek: it is started from main_.time when it gets
        // one.
        if (main_.voice && system_) system_->backend().seek(main_.voice, main_.time);
    }
    // Kept without the upper limit, because the clip may not be loaded yet; play() limits it to
    // the length.
    cue_ = t;
}

float AudioSource::clipLength() {
    if (playing_) return float(main_.clip->length());
    auto* sys = engine().system<AudioSystem>(); // also for a source that is not active
    if (!sys || clip_.empty()) return 0;
    return float(sys->clips().get(clip_.name)->length());
}

// Clearing the id makes a second release harmless.
void AudioSource::release(Playback& p) {
    if (p.voice && system_) system_->backend().stop(p.voice);
    p.voice = 0;
}

bool AudioSource::step(Playback& p, double dt) {
    double len = p.clip->length();
    p.time += dt;
    if (p.time < len) return true;
    // With a 2 second loop, 1.9 plus a step of 0.3 gives 2.2 and wraps to 0.2, so no time is lost.
    // A zero length counts as ended, since fmod by 0 would give NaN.
    if (p.loop && len > 0) {
        p.time = std::fmod(p.time, len);
        return true;
    }
    return false;
}

void AudioSource::advance(double realDt) {
    if (heldByPause()) return;
    // At pitch 2, a 0.016 second frame moves the clock by 0.032. A negative pitch counts as 0 and
    // never runs it backwards.
    double dt = realDt * std::max(0.f, pitch);
    main_.loop = loop; // the loop switch acts on a clip already playing
    if (playing_ && !step(main_, dt)) stopMain();
    // The index moves on only past a one-shot that is kept, because erase shifts the next one into
    // its place.
    for (size_t i = 0; i < oneShots_.size();) {
        if (step(oneShots_[i], dt)) {
            ++i;
            continue;
        }
        release(oneShots_[i]);
        oneShots_.erase(oneShots_.begin() + long(i));
    }
}

} // namespace eng
