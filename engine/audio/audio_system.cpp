/*
 * Runs the clocks of the registered sources each frame, then shares the device's voices among
 * their playbacks. Clocks move first, so clips that ended have given up their voices before
 * assignVoices ranks what is left by distance. The voice id in each Playback ties the two sides
 * together: 0 means it is silent on the device but still keeps time. Sources and listeners are
 * held as raw pointers, so they must be removed before they are destroyed.
 */
#include "engine/audio/audio_system.hpp"

#include "engine/audio/openal_backend.hpp"
#include "engine/core/containers.hpp"
#include "engine/core/log.hpp"

#include <algorithm>

namespace eng {

// clips_ reads backend_ because the parameter has been moved from by then; this relies on backend_
// being declared before clips_.
AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend,
                         std::filesystem::path soundsFolder)
    : engine_(engine), backend_(std::move(backend)),
      clips_(std::move(soundsFolder), backend_->needsSamples()) {}

AudioSystem& AudioSystem::install(Engine& engine, bool headless) {
    std::unique_ptr<AudioBackend> backend;
    if (!headless) {
        auto al = OpenAlBackend::open();
        if (al)
            backend = std::move(al.value());
        else
            Log::warning(al.status().message() + "; sound is off");
    }
    // The constructor dereferences the backend, so it must not be null from here on.
    if (!backend) backend = std::make_unique<SilentBackend>();
    auto folder = engine.config().dataRoot / "assets" / "sounds";
    return engine.addSystem(std::make_unique<AudioSystem>(engine, std::move(backend), folder));
}

void AudioSystem::add(AudioSource& s) {
    // One source can arrive twice, first through an early play() and then from its own OnEnable. A
    // second entry would advance its clock twice a frame.
    addUnique(sources_, &s);
    s.setSystem(this);
}

void AudioSystem::remove(AudioSource& s) {
    std::erase(sources_, &s);
    s.setSystem(nullptr);
}

void AudioSystem::add(AudioListener& l) {
    // Erasing first moves a listener that is enabled again to the back, where activeListener
    // looks.
    std::erase(listeners_, &l);
    listeners_.push_back(&l);
    if (listeners_.size() > 1 && !warnedListeners_) {
        warnedListeners_ = true;
        Log::warning("There are " + std::to_string(listeners_.size()) +
                     " audio listeners in the scene; the last one enabled ('" + l.name() +
                     "') is used");
    }
}

void AudioSystem::remove(AudioListener& l) {
    std::erase(listeners_, &l);
}

AudioListener* AudioSystem::activeListener() const {
    return listeners_.empty() ? nullptr : listeners_.back();
}

float AudioSystem::attenuation(const AudioSource& s, float d) {
    // The floor keeps the logarithmic division away from 0, and hi is never below lo even if the
    // distances are set the wrong way round.
    float lo = std::max(0.0001f, s.minDistance);
    float hi = std::max(lo, s.maxDistance);
    if (d <= lo) return 1;
    // Linear from 1 to 11 gives (11 - 6) / 10 = 0.5 at distance 6. With no range between the two,
    // sound is cut off just past lo.
    if (s.rolloffMode == AudioRolloff::Linear)
        return hi > lo ? math::clamp01((hi - d) / (hi - lo)) : 0;
    // With distances 1 and 500, 4 away gives 0.25, and anything past 500 stays at 0.002.
    return lo / std::min(d, hi); // logarithmic: it stops falling beyond the max distance
}

VoiceParams AudioSystem::paramsFor(const AudioSource& s, const AudioSource::Playback& p) const {
    VoiceParams v;
    // Matches AudioSource::advance, whose clock stands still at pitch 0 or below; the 0.01 floor
    // alone would let the voice creep on.
    v.paused = s.heldByPause() || s.pitch <= 0;
    v.pitch = std::max(0.01f, s.pitch);
    const AudioListener* listener = activeListener();
    // The voice is turned down rather than stopped, so it stays in step with the clock and can be
    // heard again at once.
    if (!listener || s.mute) {
        v.gain = 0;
        return v;
    }
    v.gain = math::clamp01(s.volume) * p.volumeScale;
    if (!s.ignoreListenerVolume) v.gain *= math::clamp01(AudioListener::volume);
    float blend = math::clamp01(s.spatialBlend);
    if (blend > 0) {
        const Transform& lt = listener->transform();
        Vec3 rel = lt.inverseTransformDirection(s.transform().position() - lt.position());
        float d = glm::length(rel);
        // At blend 0.5 an attenuation of 0.2 gives a factor of 0.6, so a half 3D source fades only
        // half as much.
        v.gain *= math::lerp(1.f, attenuation(s, d), blend);
        v.position = math::normalize(rel) * blend;
    }
    return v;
}

void AudioSystem::renderPhase() {
    double dt = engine_.clock().unscaledDeltaTime;
    // A source may stop itself or others from nowhere but here, so iterate a copy.
    std::vector<AudioSource*> now = sources_;
    for (AudioSource* s : now)
        s->advance(dt);
    assignVoices();
}

// The entries point into each source's own playbacks, so none may be added or removed until the
// loop below is done.
void AudioSystem::assignVoices() {
    struct Entry {
        AudioSource* source;
        AudioSource::Playback* playback;
        float priority;
    };
    std::vector<Entry> entries;
    const AudioListener* listener = activeListener();
    for (AudioSource* s : sources_) {
        // 2D sources rank first at 0, as does everything when there is no listener. Ties keep
        // their order in the stable sort, so voices do not hop between equal sources.
        float priority = 0;
        if (listener && s->spatialBlend > 0)
            priority = math::distance(s->transform().position(), listener->transform().position());
        s->forEachPlayback([&](AudioSource::Playback& p) { entries.push_back({s, &p, priority}); });
    }
    // The nearest sources get the voices; the rest are virtualised and keep their time.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.priority < b.priority; });
    // Negative counts are raised to 0 first, as the cast would turn them into a huge number.
    size_t voices = size_t(std::max(0, backend_->maxVoices()));
    for (size_t i = 0; i < entries.size(); ++i) {
        AudioSource::Playback& p = *entries[i].playback;
        if (i >= voices) {
            if (p.voice) backend_->stop(p.voice);
            p.voice = 0;
            continue;
        }
        VoiceParams params = paramsFor(*entries[i].source, p);
        // A new voice starts at the playback's own time, so a virtualised sound comes back where
        // it would have been. If start returns 0, the next frame tries again.
        if (p.voice)
            backend_->update(p.voice, params);
        else
            p.voice = backend_->start(*p.clip, p.time, p.loop, params);
    }
}

void AudioSystem::shutdown() {
    for (AudioSource* s : sources_) {
        s->forEachPlayback([&](AudioSource::Playback& p) {
            if (p.voice) backend_->stop(p.voice);
            p.voice = 0;
        });
        // A source that outlives this call then no longer reaches the backend when it is stopped.
        s->setSystem(nullptr);
    }
    sources_.clear();
    listeners_.clear();
}

} // namespace eng
