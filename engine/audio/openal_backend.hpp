#pragma once
// Sound through OpenAL Soft: one AL buffer per clip, a fixed pool of AL sources as voices.
#include "engine/audio/backend.hpp"
#include "engine/core/status.hpp"

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class OpenAlBackend : public AudioBackend {
public:
    /// Opens the default output device; fails when there is none.
    static Result<std::unique_ptr<OpenAlBackend>> open(int voices = 32);
    ~OpenAlBackend() override;

    const char* name() const override { return "openal"; }
    int maxVoices() const override { return int(sources_.size()); }
    bool needsSamples() const override { return true; }
    VoiceId start(const AudioClip& clip, double offset, bool loop,
                  const VoiceParams& params) override;
    void update(VoiceId voice, const VoiceParams& params) override;
    void seek(VoiceId voice, double offset) override;
    void stop(VoiceId voice) override;

private:
    struct Voice {
        unsigned source = 0;
        bool busy = false;
        bool paused = false;
    };
    OpenAlBackend() = default;
    unsigned bufferFor(const AudioClip& clip);
    Voice* voice(VoiceId id);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::vector<Voice> sources_;
    std::unordered_map<const AudioClip*, unsigned> buffers_;
};

} // namespace eng
