/*
 * Checks the WAV and Ogg decoders, the library that turns a clip name into a sound, and the
 * generator of placeholder sounds. The decoder tests pass in byte images, whole or cut short, and
 * compare counts, samples and error text. The library test first writes its files under the
 * world's root and then looks up names that lead to a good file, a listed placeholder, a bad
 * entry, a broken file or nothing at all. The generator is called directly, without an engine.
 */
#include "audio_fixture.hpp"
#include "engine/audio/clip_library.hpp"

#include <gtest/gtest.h>

using audiotest::wavBytes;

TEST(WavReader, DecodesEveryEncodingToSixteenBits) {
    struct Case {
        int channels, rate, bits;
        uint16_t tag;
        size_t frames;
    };
    // Rates and frame counts differ from case to case, so a mixed-up header field shows. The
    // second case, 441 frames at 44100 Hz, must last 0.01 s whatever its channel count.
    for (Case c : {Case{1, 8000, 8, 1, 100}, Case{2, 44100, 16, 1, 441}, Case{1, 22050, 24, 1, 50},
                   Case{2, 48000, 32, 1, 30}, Case{1, 16000, 32, 3, 16}}) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, tag " + std::to_string(c.tag));
        auto bytes = wavBytes(c.channels, c.rate, c.bits, c.frames, c.tag);
        auto clip = eng::decodeWav(bytes);
        ASSERT_TRUE(clip) << clip.status().message();
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->sampleRate, c.rate);
        EXPECT_EQ(clip->frameCount, c.frames);
        EXPECT_EQ(clip->samples.size(), c.frames * c.channels);
        EXPECT_NEAR(clip->length(), double(c.frames) / c.rate, 1e-9);
        // With false only the header is decoded: the frame count is still right, but no samples
        // are kept.
        auto header = eng::decodeWav(bytes, false);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->frameCount, c.frames);
        EXPECT_TRUE(header->samples.empty());
    }
}

TEST(WavReader, KeepsSampleValues) {
    auto bytes = wavBytes(1, 8000, 16, 4);
    auto clip = eng::decodeWav(bytes);
    ASSERT_TRUE(clip);
    // Data bytes are i*7: the first sample is 0x0700 little-endian 00 07.
    EXPECT_EQ(clip->samples[0], int16_t(0x0700));
    auto eight = eng::decodeWav(wavBytes(1, 8000, 8, 2));
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->samples[0], int16_t(-128 << 8)); // unsigned 0 is the most negative
}

TEST(WavReader, ReportsBrokenFiles) {
    auto good = wavBytes(1, 8000, 16, 10);
    // The first 36 bytes are the 12-byte RIFF header and the 24-byte format chunk, so the image
    // ends just before the data tag.
    auto noData = std::vector<uint8_t>(good.begin(), good.begin() + 36);
    // 24 bytes leave only 4 of the 16 format bytes behind the chunk's header.
    auto shortFmt = std::vector<uint8_t>(good.begin(), good.begin() + 24);
    auto threeChannels = wavBytes(3, 8000, 16, 10);
    auto twelveBits = wavBytes(1, 8000, 12, 10);
    auto text = std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    for (const Case& c : {Case{"not RIFF", text, "not a RIFF"}, Case{"no data", noData, "no data"},
                          Case{"short fmt", shortFmt, "truncated format"},
                          Case{"3 channels", threeChannels, "3 channels"},
                          Case{"12 bits", twelveBits, "unsupported encoding"}}) {
        SCOPED_TRACE(c.what);
        auto clip = eng::decodeWav(c.bytes);
        ASSERT_FALSE(clip);
        EXPECT_NE(clip.status().message().find(c.message), std::string::npos)
            << clip.status().message();
    }
}

TEST(WavReader, ATruncatedDataChunkKeepsWhatIsThere) {
    auto bytes = wavBytes(1, 8000, 16, 100);
    // The image is 44 + 200 bytes, so 99 data bytes remain although the header still says 200;
    // they hold 49 whole frames and one odd byte.
    bytes.resize(bytes.size() - 101); // half a sample is dropped too
    auto clip = eng::decodeWav(bytes);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frameCount, 49u);
}

TEST(OggReader, RejectsWhatIsNotVorbis) {
    auto bytes = wavBytes(1, 8000, 16, 10);
    EXPECT_FALSE(eng::decodeOgg(bytes));
    EXPECT_FALSE(eng::decodeOgg({}));
}

TEST(ClipLibrary, LoadsFilesAndFallsBackToPlaceholders) {
    audiotest::World w;
    // 5000 frames at 10000 Hz last half a second.
    w.writeFile("assets/sounds/Door.wav", wavBytes(1, 10000, 16, 5000));
    w.writeFile("assets/sounds/Broken.wav", {'R', 'I', 'F', 'F'});
    // The text has a comment in it, and its entries leave out the kind or the frequency; the
    // lengths checked below show that both are accepted.
    w.writeText("assets/sounds/placeholders.json",
                R"({ // lengths the game expects
                    "Thunder": {"kind": "noise", "length": 4.5},
                    "Theme": {"frequency": 330, "length": 60},
                    "Typo": {"length": "long"} })");
    eng::ClipLibrary lib(w.root / "assets" / "sounds");

    auto door = lib.get("Door");
    EXPECT_FALSE(door->placeholder);
    EXPECT_DOUBLE_EQ(door->length(), 0.5);
    EXPECT_EQ(lib.get("Door"), door); // loaded once

    auto thunder = lib.get("Thunder");
    EXPECT_TRUE(thunder->placeholder);
    EXPECT_NEAR(thunder->length(), 4.5, 1e-3);
    EXPECT_NEAR(lib.get("Theme")->length(), 60, 1e-3);

    EXPECT_TRUE(w.warned("'Typo'")); // a bad entry is skipped with a warning
    EXPECT_NEAR(lib.get("Typo")->length(), 1.0, 1e-3);
    // Drops the warning about Typo, so the count of one below belongs to the broken file alone.
    w.warnings.clear();
    auto broken = lib.get("Broken"); // unreadable file: warned, then a placeholder
    EXPECT_TRUE(broken->placeholder);
    EXPECT_EQ(w.warnings.size(), 1u);
    auto unknown = lib.get("NoSuchClip");
    EXPECT_TRUE(unknown->placeholder);
    EXPECT_NEAR(unknown->length(), 1.0, 1e-3);
    // An empty name gives null and not a placeholder, so a caller has to check for it.
    EXPECT_EQ(lib.get(""), nullptr);
}

TEST(Placeholder, ToneAndNoiseAreAudibleQuietAndDeterministic) {
    using K = eng::PlaceholderSound::Kind;
    for (K kind : {K::Tone, K::Noise}) {
        eng::PlaceholderSound s;
        s.kind = kind;
        s.length = 0.25f;
        auto a = eng::makePlaceholder("x", s);
        auto b = eng::makePlaceholder("x", s);
        EXPECT_EQ(a.samples, b.samples);
        // The two are equal only with one channel, so this also holds placeholders to mono.
        EXPECT_EQ(a.frameCount, a.samples.size());
        int peak = 0;
        for (int16_t v : a.samples)
            peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 3000);                  // audible
        // 0.2 * 32767 is cut to 6553; the extra 1 leaves room for rounding.
        EXPECT_LE(peak, int(0.2f * 32767) + 1); // never louder than its amplitude
        EXPECT_EQ(a.samples.front(), 0);        // fades in and out: no click
        EXPECT_EQ(a.samples.back(), 0);
    }
    // The frequency comes from the name: the same for one name each time, and different for these
    // two.
    EXPECT_EQ(eng::PlaceholderSound::forName("Steps").frequency,
              eng::PlaceholderSound::forName("Steps").frequency);
    EXPECT_NE(eng::PlaceholderSound::forName("Steps").frequency,
              eng::PlaceholderSound::forName("Scream").frequency);
}
