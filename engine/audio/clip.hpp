#pragma once
// Sound clips: 16-bit PCM in memory, decoded from WAV or OGG, or generated as a
// placeholder tone or noise when the asset is missing.
#include "engine/core/status.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1; // 1 or 2
    /// Frames (one sample per channel); kept even when `samples` is left empty.
    size_t frameCount = 0;
    std::vector<int16_t> samples; // interleaved
    bool placeholder = false;

    double length() const { return sampleRate > 0 ? double(frameCount) / sampleRate : 0.0; }
};

/// What a generated placeholder sounds like.
struct PlaceholderSound {
    enum class Kind { Tone, Noise };
    Kind kind = Kind::Tone;
    float frequency = 440; // tones only
    float length = 1;      // seconds
    float amplitude = 0.2f;

    /// The default for a name: a tone whose pitch depends on the name, one second long.
    static PlaceholderSound forName(const std::string& name);
};

/// Reads RIFF/WAVE: PCM 8, 16, 24 or 32 bit and 32-bit float, one or two channels.
/// With decodeSamples false only the format and length are read.
Result<AudioClip> decodeWav(std::span<const uint8_t> bytes, bool decodeSamples = true);
/// Reads Ogg Vorbis (one or two channels).
Result<AudioClip> decodeOgg(std::span<const uint8_t> bytes, bool decodeSamples = true);
/// A tone with short fades, or white noise, at 22050 Hz mono.
AudioClip makePlaceholder(const std::string& name, const PlaceholderSound& sound,
                          bool decodeSamples = true);

} // namespace eng
