/*
 * Checks DecodeOggToWave, which turns an Ogg file held in memory into 16-bit samples in a
 * WaveBuffer and returns 1, or 0 on failure. Apart from the last test the input comes from fixture
 * files, in one case with the sample rate altered first. The decoder writes to stderr, so the
 * tests capture it, to keep it out of the output or to compare it.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Sound/OggDecode.h"
#include "SoundFixture.h"

namespace {

using soundtest::Fixture;

TEST(OggDecode, FixturesMadeByTheSoundTool) {
    // chained_same gives 44100 frames, both streams together, while chained_other ends after the
    // 22050 of its first. With ok at 0 the other columns are not compared.
    struct Case {
        const char* file;
        int ok;
        int channels;
        int rate;
        size_t frames;  // 0: any number above zero
    } cases[] = {
        {"mono22050.ogg", 1, 1, 22050, 11025},
        {"mono44100.ogg", 1, 1, 44100, 22050},
        {"stereo.ogg", 1, 2, 44100, 11025},
        // A second stream of the same format plays on; another format stops.
        {"chained_same.ogg", 1, 1, 44100, 44100},
        {"chained_other.ogg", 1, 1, 44100, 22050},
        {"truncated.ogg", 1, 1, 44100, 0},
        {"three_channels.ogg", 0, 0, 0, 0},
        {"empty.ogg", 0, 0, 0, 0},
        {"headers_cut.ogg", 0, 0, 0, 0},
        {"not_ogg_small.bin", 0, 0, 0, 0},
        {"not_ogg_big.bin", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::string bytes = Fixture(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        WaveBuffer w;
        testing::internal::CaptureStderr();
        int ok = DecodeOggToWave(reinterpret_cast<const uint8_t*>(bytes.data()), unsigned(bytes.size()), &w);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, c.ok) << c.file;
        if (!c.ok) continue;
        EXPECT_EQ(w.channels, c.channels) << c.file;
        EXPECT_EQ(w.rate, c.rate) << c.file;
        // Length() counts bytes: 44100 bytes of stereo are 44100 / 2 / 2 = 11025 frames.
        size_t frames = w.Length() / 2 / size_t(w.channels);
        if (c.frames)
            EXPECT_EQ(frames, c.frames) << c.file;
        else
            EXPECT_TRUE(frames > 22050 && frames < 88200) << c.file << " " << frames;
    }
}

TEST(OggDecode, StereoKeepsItsChannelsApart) {
    std::string bytes = Fixture("stereo.ogg");
    WaveBuffer w;
    testing::internal::CaptureStderr();
    ASSERT_EQ(DecodeOggToWave(reinterpret_cast<const uint8_t*>(bytes.data()), unsigned(bytes.size()), &w), 1);
    testing::internal::GetCapturedStderr();
    // Left was written at half scale, right at a quarter.
    int peakL = 0, peakR = 0;
    // A frame is four bytes, left then right, low byte first. Bytes 00 C0 make 0xC000, which the
    // casts turn into -16384. Testing i + 3 keeps a cut last frame from being read.
    for (size_t i = 0; i + 3 < w.Length(); i += 4) {
        int16_t l = int16_t(uint16_t(w.data[i] | (w.data[i + 1] << 8)));
        int16_t r = int16_t(uint16_t(w.data[i + 2] | (w.data[i + 3] << 8)));
        peakL = std::max(peakL, std::abs(int(l)));
        peakR = std::max(peakR, std::abs(int(r)));
    }
    EXPECT_NEAR(peakL, 16384, 1200);
    EXPECT_NEAR(peakR, 8192, 800);
}

// The first page of a stream with the sample rate in its identification
// header replaced, and the page's checksum made right again.
std::string WithRate(std::string ogg, uint32_t rate) {
    const size_t body = 27 + size_t(uint8_t(ogg[26]));  // header and segment table
    for (int i = 0; i < 4; ++i) ogg[body + 12 + size_t(i)] = char((rate >> (8 * i)) & 0xFF);
    // The checksum covers this page alone, whose end follows from its segment sizes: one segment
    // of 30 bytes gives 27 + 1 + 30 = 58. Later pages carry their own sums and stay valid.
    size_t length = body;
    for (size_t i = 0; i < size_t(uint8_t(ogg[26])); ++i) length += uint8_t(ogg[27 + i]);
    // The sum is taken with its own four bytes at zero; with the old value left in, the decoder
    // would reject the page.
    for (int i = 22; i < 26; ++i) ogg[size_t(i)] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= uint32_t(uint8_t(ogg[i])) << 24;
        for (int b = 0; b < 8; ++b) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) ogg[22 + size_t(i)] = char((crc >> (8 * i)) & 0xFF);
    return ogg;
}

// A rate the mixer cannot take is a failure, not a sound with a bad format.
TEST(OggDecode, SampleRatesOutsideWhatTheMixerTakesAreRefused) {
    // The refused rates have the top bit set, so a signed 32-bit int cannot hold them; 0x80000000
    // would become -2147483648.
    struct Case {
        uint32_t rate;
        int ok;
    } cases[] = {{8000, 1}, {96000, 1}, {0x80000000u, 0}, {3000000000u, 0}, {0xFFFFFFFFu, 0}};
    const std::string bytes = Fixture("mono44100.ogg");
    ASSERT_GT(bytes.size(), 64u);
    for (const Case& c : cases) {
        std::string ogg = WithRate(bytes, c.rate);
        WaveBuffer w;
        testing::internal::CaptureStderr();
        int ok = DecodeOggToWave(reinterpret_cast<const uint8_t*>(ogg.data()), unsigned(ogg.size()), &w);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, c.ok) << c.rate;
        if (ok) {
            EXPECT_EQ(uint32_t(w.rate), c.rate);
        }
    }
}

// Both inputs return 0, so the message alone tells them apart. The whole of stderr is compared, so
// one more line from the decoder would fail this test.
TEST(OggDecode, NotOggSaysSoOnlyForAFullPiece) {
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {{"not_ogg_big.bin", "Input does not appear to be an Ogg bitstream.\n"},
                 {"not_ogg_small.bin", "Done.\n"}};
    for (const Case& c : cases) {
        std::string bytes = Fixture(c.file);
        WaveBuffer w;
        testing::internal::CaptureStderr();
        EXPECT_EQ(DecodeOggToWave(reinterpret_cast<const uint8_t*>(bytes.data()), unsigned(bytes.size()), &w),
                  0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    }
}

// "OggS" is the mark that opens a page, here with nothing behind it. A null input of size 0 and a
// null output must give 0 as well.
TEST(OggDecode, NothingToDecode) {
    WaveBuffer w;
    testing::internal::CaptureStderr();
    EXPECT_EQ(DecodeOggToWave(nullptr, 0, &w), 0);
    EXPECT_EQ(DecodeOggToWave(reinterpret_cast<const uint8_t*>("OggS"), 4, &w), 0);
    EXPECT_EQ(DecodeOggToWave(reinterpret_cast<const uint8_t*>("OggS"), 4, nullptr), 0);
    testing::internal::GetCapturedStderr();
}

}  // namespace
