/*
 * Gives the audio tests their shared parts: WAV images built in memory, a device that only records
 * what it is told, and a world that puts either that device or a silent one behind an engine's
 * audio system. The world passes the device on to the system and keeps a plain pointer to it, so a
 * test runs frames and then reads the record. The listener's volume and pause are static and
 * outlive a world, so they are set to their defaults both when a world is built and when it goes.
 */
#pragma once
// An engine with an audio system, for the audio tests.
#include "../anim/media_world.hpp"
#include "engine/audio/audio_system.hpp"

namespace audiotest {

/// A WAV file image: PCM of the given bits, or 32-bit float with tag 3.
inline std::vector<uint8_t> wavBytes(int channels, int rate, int bits, size_t frames,
                                     uint16_t tag = 1) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    // Ten mono frames of 16 bits make 20 data bytes.
    uint32_t dataSize = uint32_t(frames * channels * (bits / 8));
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The size counts what follows this field: 4 bytes of WAVE, 24 of format chunk and 8 of data
    // chunk header make 36, plus the samples.
    u32(36 + dataSize);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(tag);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * bits / 8));
    u16(uint16_t(channels * bits / 8));
    u16(uint16_t(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(dataSize);
    for (uint32_t i = 0; i < dataSize; ++i)
        b.push_back(uint8_t(i * 7));
    return b;
}

/// Records what the audio system asks of a device; a few voices only.
class RecordingBackend : public eng::AudioBackend {
public:
    struct Voice {
        // Borrowed from the caller of start, so it may be read only while that clip lives.
        const eng::AudioClip* clip;
        double offset;
        eng::VoiceParams params;
        bool live = true;
    };
    // Only reported through maxVoices; start accepts voices beyond it, so a system that goes over
    // shows up in the record.
    int voices = 2;
    std::vector<Voice> started;
    const char* name() const override { return "recording"; }
    int maxVoices() const override { return voices; }
    bool needsSamples() const override { return false; }
    eng::VoiceId start(const eng::AudioClip& c, double offset, bool,
                       const eng::VoiceParams& p) override {
        // Stopped voices stay in the record, so an id is the entry's position plus one for good,
        // and the calls below can index with v - 1.
        started.push_back({&c, offset, p});
        return eng::VoiceId(started.size());
    }
    void update(eng::VoiceId v, const eng::VoiceParams& p) override { started[v - 1].params = p; }
    void seek(eng::VoiceId v, double offset) override { started[v - 1].offset = offset; }
    void stop(eng::VoiceId v) override { started[v - 1].live = false; }
    int live() const {
        int n = 0;
        for (auto& v : started)
            n += v.live;
        return n;
    }
};

struct World : mediatest::MediaWorld {
    eng::AudioSystem* audio;
    // Stays null with the silent device; otherwise it points into an object the world does not
    // own.
    RecordingBackend* device = nullptr;

    /// With `recording`, a RecordingBackend with two voices stands in for the device.
    explicit World(bool recording = false) : MediaWorld("sounds") {
        std::unique_ptr<eng::AudioBackend> b;
        if (recording) {
            auto r = std::make_unique<RecordingBackend>();
            // Taken before the move, which leaves r empty.
            device = r.get();
            b = std::move(r);
        } else {
            b = std::make_unique<eng::SilentBackend>();
        }
        audio = &engine.addSystem(
            std::make_unique<eng::AudioSystem>(engine, std::move(b), root / "assets" / "sounds"));
        eng::AudioListener::volume = 1;
        eng::AudioListener::pause = false;
        openScene();
    }
    ~World() {
        eng::AudioListener::volume = 1;
        eng::AudioListener::pause = false;
    }

    void writeFile(const std::string& rel, const std::vector<uint8_t>& bytes) {
        std::ofstream(root / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    /// A source for `clip` on a new object, playOnAwake off unless asked.
    eng::AudioSource& source(const std::string& clip, bool playOnAwake = false,
                             const std::string& name = "src") {
        return add<eng::AudioSource>(object(name), [&](eng::AudioSource& s) {
            s.setClip({clip});
            s.playOnAwake = playOnAwake;
        });
    }
};

} // namespace audiotest
