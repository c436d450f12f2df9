/*
 * Turns sound bytes into AudioClip values holding interleaved 16-bit samples, or synthesizes one
 * when there is no usable sound. Both decoders work out rate, channels and frame count first and
 * fill the samples only when asked, so a clip without samples still reports its length. Bad input
 * comes back as an error Status. The WAV path gathers a WavFormat from the chunks, has checkFormat
 * reject what the converter cannot handle, and only then converts sample by sample. Placeholders
 * are deterministic: the same name and settings give the same samples.
 */
#include "engine/audio/clip.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace eng {

namespace {

constexpr int PlaceholderRate = 22050;

// Assembles little-endian bytes whatever the host's byte order or alignment. The top byte is
// widened to unsigned first, because shifting a value of 128 or more left by 24 would not fit in
// an int.
uint32_t readU32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t readU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

struct WavFormat {
    uint16_t tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
};

// Relies on checkFormat having passed: the default branch takes any remaining width to be 32 bits,
// and p must have bits / 8 readable bytes.
int16_t sampleToS16(const uint8_t* p, const WavFormat& f) {
    if (f.tag == 3) { // IEEE float
        float v;
        std::memcpy(&v, p, 4);
        // Clamping comes before scaling because float files may exceed full scale, and 1.5 * 32767
        // would not fit in 16 bits.
        return int16_t(std::clamp(v, -1.f, 1.f) * 32767.f);
    }
    switch (f.bits) {
    case 8:
        // 8-bit WAV samples are unsigned with silence at 128, so 128 becomes 0, 0 becomes -32768
        // and 255 becomes 32512.
        return int16_t((int(p[0]) - 128) << 8);
    case 16:
        return int16_t(readU16(p));
    case 24:
        // Wider integers keep their two most significant bytes; the low byte p[0] is dropped
        // without rounding or dither.
        return int16_t(p[1] | p[2] << 8);
    default:
        return int16_t(p[2] | p[3] << 8); // 32-bit integer
    }
}

// Besides rejecting unsupported files, this guarantees a nonzero channel count and sample width,
// which decodeWav divides by.
Status checkFormat(const WavFormat& f) {
    if (f.channels < 1 || f.channels > 2)
        return Status::Error("WAV: " + std::to_string(f.channels) + " channels (1 or 2 supported)");
    if (f.rate == 0) return Status::Error("WAV: sample rate 0");
    bool pcm = f.tag == 1 && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    bool flt = f.tag == 3 && f.bits == 32;
    if (!pcm && !flt)
        return Status::Error("WAV: unsupported encoding (format " + std::to_string(f.tag) + ", " +
                             std::to_string(f.bits) + " bits)");
    return Status::Ok();
}

} // namespace

PlaceholderSound PlaceholderSound::forName(const std::string& name) {
    uint32_t h = 2166136261u; // FNV-1a: the same name always sounds the same
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    PlaceholderSound s;
    // The remainder is 0 to 660, so the pitch lies between 220 and 880 Hz. Different names can
    // share a pitch.
    s.frequency = 220.f + float(h % 661);
    return s;
}

Result<AudioClip> decodeWav(std::span<const uint8_t> bytes, bool decodeSamples) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Status::Error("WAV: not a RIFF/WAVE file");
    WavFormat fmt;
    bool haveFmt = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    // A chunk is an 8-byte header, id and size, followed by its body. The condition ensures a
    // whole header is present, so the subtraction for avail cannot wrap below zero.
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        size_t size = readU32(chunk + 4);
        size_t avail = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > avail) return Status::Error("WAV: truncated format chunk");
            fmt.tag = readU16(chunk + 8);
            fmt.channels = readU16(chunk + 10);
            fmt.rate = readU32(chunk + 12);
            fmt.bits = readU16(chunk + 22);
            // An extensible header keeps the real encoding in the first two bytes of its
            // subformat, 24 bytes into the body. With a shorter body the tag stays 0xFFFE and
            // checkFormat refuses it.
            if (fmt.tag == 0xFFFE && size >= 40) fmt.tag = readU16(chunk + 32); // extensible
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min(size, avail); // a short last chunk keeps what is there
            // Stopping here means the format chunk has to come before the data; a file with the
            // reverse order fails with "no format chunk".
            break;
        }
        // Chunk bodies are padded to an even length and the size field leaves the pad byte out: a
        // 5-byte body advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (!haveFmt) return Status::Error("WAV: no format chunk");
    if (!data) return Status::Error("WAV: no data chunk");
    if (Status s = checkFormat(fmt); !s) return s;

    AudioClip clip;
    clip.sampleRate = int(fmt.rate);
    clip.channels = fmt.channels;
    size_t bytesPerSample = fmt.bits / 8;
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo give 10 / 4 = 2
    // frames, and the last 2 bytes are never read.
    clip.frameCount = dataSize / (bytesPerSample * fmt.channels);
    if (decodeSamples) {
        size_t n = clip.frameCount * fmt.channels;
        clip.samples.resize(n);
        for (size_t i = 0; i < n; ++i)
            clip.samples[i] = sampleToS16(data + i * bytesPerSample, fmt);
    }
    return clip;
}

Result<AudioClip> decodeOgg(std::span<const uint8_t> bytes, bool decodeSamples) {
    int error = 0;
    // This first decoder only supplies the stream's properties and length. It is closed before the
    // channel check, so the error return leaves nothing open.
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &error, nullptr);
    if (!v) return Status::Error("OGG: cannot decode (error " + std::to_string(error) + ")");
    stb_vorbis_info info = stb_vorbis_get_info(v);
    AudioClip clip;
    clip.sampleRate = int(info.sample_rate);
    clip.channels = info.channels;
    clip.frameCount = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    if (clip.channels < 1 || clip.channels > 2)
        return Status::Error("OGG: " + std::to_string(clip.channels) +
                             " channels (1 or 2 supported)");
    if (decodeSamples) {
        short* out = nullptr;
        int channels = 0, rate = 0;
        int frames =
            stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &out);
        if (frames < 0 || !out) return Status::Error("OGG: cannot decode the audio data");
        // The decoded count replaces the length reported by the stream, so frameCount agrees with
        // the samples actually held. It counts frames, hence the multiplication by channels below.
        clip.frameCount = size_t(frames);
        clip.samples.assign(out, out + size_t(frames) * channels);
        // stb_vorbis allocates the output with malloc and hands ownership to the caller, so it is
        // released with free after the copy.
        std::free(out);
    }
    return clip;
}

AudioClip makePlaceholder(const std::string& name, const PlaceholderSound& sound,
                          bool decodeSamples) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = PlaceholderRate;
    clip.channels = 1;
    clip.placeholder = true;
    // At least 0.01 seconds, or 220 frames, are made even for a zero or negative length, so a
    // placeholder is never empty.
    clip.frameCount = size_t(std::max(0.01f, sound.length) * PlaceholderRate);
    if (!decodeSamples) return clip;
    clip.samples.resize(clip.frameCount);
    // The fade lasts 220 frames, about 10 ms, but at most half the clip so that the two ramps do
    // not overlap: a 220-frame clip fades over 110 frames at each end.
    const size_t fade = std::min<size_t>(PlaceholderRate / 100, clip.frameCount / 2);
    uint32_t noise = 0x9E3779B9u;
    for (size_t i = 0; i < clip.frameCount; ++i) {
        float v;
        if (sound.kind == PlaceholderSound::Kind::Tone) {
            v = std::sin(2.f * 3.14159265f * sound.frequency * float(i) / PlaceholderRate);
        } else {
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits divided by 2^23 give 0 up to just under 2, shifted here to the range
            // -1 to 1. The fixed seed makes the noise identical on each run.
            v = float(noise >> 8) / float(1 << 23) - 1.f;
        }
        // Short fades so a looped or cut placeholder does not click.
        float env = 1.f;
        // The smallest of the three terms wins: full level, the ramp up from the first frame, or
        // the ramp down to the last. Both end frames are therefore exactly zero.
        if (fade > 0) env = std::min({1.f, float(i) / fade, float(clip.frameCount - 1 - i) / fade});
        clip.samples[i] = int16_t(v * env * sound.amplitude * 32767.f);
    }
    return clip;
}

} // namespace eng
