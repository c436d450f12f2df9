#pragma once
// The audio service: runs every source's clock on real time, places sources relative to
// the active listener, and hands the nearest ones to the output device's voices.
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/backend.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/core/engine.hpp"

#include <filesystem>
#include <memory>
#include <vector>

namespace eng {

class AudioSystem : public System {
public:
    AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend,
                std::filesystem::path soundsFolder);
    /// Adds the service to an engine: OpenAL, or the silent device when headless or when no
    /// output device opens. Clips come from <dataRoot>/assets/sounds. Add it before a scene
    /// loads: sources register when they are enabled.
    static AudioSystem& install(Engine& engine, bool headless);

    ClipLibrary& clips() { return clips_; }
    AudioBackend& backend() { return *backend_; }
    AudioListener* activeListener() const;

    /// What a playback of a source sounds like now (gain with listener volume and distance).
    VoiceParams paramsFor(const AudioSource& source, const AudioSource::Playback& p) const;
    /// Distance attenuation of a 3D source, 0..1.
    static float attenuation(const AudioSource& source, float distance);

    void add(AudioSource& s);
    void remove(AudioSource& s);
    void add(AudioListener& l);
    void remove(AudioListener& l);
    const std::vector<AudioSource*>& sources() const { return sources_; }

    void renderPhase() override;
    void shutdown() override;

private:
    void assignVoices();

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    ClipLibrary clips_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_; // in enable order; the last one hears
    bool warnedListeners_ = false;
};

} // namespace eng
