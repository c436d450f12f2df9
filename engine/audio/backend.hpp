#pragma once
// The output device behind the audio system. The system keeps every clock itself (time,
// clip ends, loops, pauses), so a device only makes sound: the silent device does nothing
// and playback behaves the same with or without speakers.
#include "engine/audio/clip.hpp"
#include "engine/core/math.hpp"

#include <cstdint>
#include <limits>

namespace eng {

using VoiceId = uint32_t; // 0 = none

/// What a voice should sound like this frame. Distance attenuation is already in `gain`;
/// `position` is in listener space (X right, Y up, Z ahead) and only pans.
struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    Vec3 position{0};
    bool paused = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    /// Voices that can sound at once; the farthest sources beyond it are virtualised.
    virtual int maxVoices() const = 0;
    /// True when clips need their samples (a real device).
    virtual bool needsSamples() const = 0;
    /// Starts a clip at `offset` seconds; 0 when no voice is free.
    virtual VoiceId start(const AudioClip& clip, double offset, bool loop,
                          const VoiceParams& params) = 0;
    virtual void update(VoiceId voice, const VoiceParams& params) = 0;
    virtual void seek(VoiceId voice, double offset) = 0;
    virtual void stop(VoiceId voice) = 0;
};

/// Headless and test output: voices exist only as ids.
class SilentBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    int maxVoices() const override { return std::numeric_limits<int>::max(); }
    bool needsSamples() const override { return false; }
    VoiceId start(const AudioClip&, double, bool, const VoiceParams&) override { return ++next_; }
    void update(VoiceId, const VoiceParams&) override {}
    void seek(VoiceId, double) override {}
    void stop(VoiceId) override {}

private:
    VoiceId next_ = 0;
};

} // namespace eng
