#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Sound/OggDecode.h"
#include "SoundFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using soundtest::Fixture;

// The decoder writes its messages into the log: each test has its own.
class OggDecode : public wmtest::DataDirTest {};

TEST_F(OggDecode, FixturesMadeByTheSoundTool) {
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
        int ok = DecodeOggToWave(reinterpret_cast<const uint8_t*>(bytes.data()), unsigned(bytes.size()), &w);
        EXPECT_EQ(ok, c.ok) << c.file;
        if (!c.ok) continue;
        EXPECT_EQ(w.channels, c.channels) << c.file;
        EXPECT_EQ(w.rate, c.rate) << c.file;
        size_t frames = w.Length() / 2 / size_t(w.channels);
        if (c.frames)
            EXPECT_EQ(frames, c.frames) << c.file;
        else
            EXPECT_TRUE(frames > 22050 && frames < 88200) << c.file << " " << frames;
    }
}

TEST_F(OggDecode, StereoKeepsItsChannelsApart) {
    std::string bytes = Fixture("stereo.ogg");
    WaveBuffer w;
    ASSERT_EQ(DecodeOggToWave(reinterpret_cast<const uint8_t*>(bytes.data()), unsigned(bytes.size()), &w), 1);
    // Left was written at half scale, right at a quarter.
    int peakL = 0, peakR = 0;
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
    size_t length = body;
    for (size_t i = 0; i < size_t(uint8_t(ogg[26])); ++i) length += uint8_t(ogg[27 + i]);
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
TEST_F(OggDecode, SampleRatesOutsideWhatTheMixerTakesAreRefused) {
    struct Case {
        uint32_t rate;
        int ok;
    } cases[] = {{8000, 1}, {96000, 1}, {0x80000000u, 0}, {3000000000u, 0}, {0xFFFFFFFFu, 0}};
    const std::string bytes = Fixture("mono44100.ogg");
    ASSERT_GT(bytes.size(), 64u);
    for (const Case& c : cases) {
        std::string ogg = WithRate(bytes, c.rate);
        WaveBuffer w;
        int ok = DecodeOggToWave(reinterpret_cast<const uint8_t*>(ogg.data()), unsigned(ogg.size()), &w);
        EXPECT_EQ(ok, c.ok) << c.rate;
        if (ok) {
            EXPECT_EQ(uint32_t(w.rate), c.rate);
        }
    }
}

// Its messages go to the log, as the decoder words them, and nothing to
// the terminal.
TEST_F(OggDecode, MessagesGoToTheLogNotToTheTerminal) {
    struct Case {
        const char* file;
        int ok;
        const char* message;  // the log's last line after the decode
    } cases[] = {{"not_ogg_big.bin", 0, "Input does not appear to be an Ogg bitstream."},
                 {"not_ogg_small.bin", 0, "Done."},
                 {"mono44100.ogg", 1, "Done."},
                 {"headers_cut.ogg", 0, "This Ogg bitstream does not contain Vorbis audio data."}};
    for (const Case& c : cases) {
        std::string bytes = Fixture(c.file);
        WaveBuffer w;
        testing::internal::CaptureStderr();
        EXPECT_EQ(DecodeOggToWave(reinterpret_cast<const uint8_t*>(bytes.data()), unsigned(bytes.size()), &w),
                  c.ok)
            << c.file;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.file;
        const std::vector<std::string> lines = LogLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.message) << c.file;
    }
}

TEST_F(OggDecode, NothingToDecode) {
    WaveBuffer w;
    EXPECT_EQ(DecodeOggToWave(nullptr, 0, &w), 0);
    EXPECT_EQ(DecodeOggToWave(reinterpret_cast<const uint8_t*>("OggS"), 4, &w), 0);
    EXPECT_EQ(DecodeOggToWave(reinterpret_cast<const uint8_t*>("OggS"), 4, nullptr), 0);
}

}  // namespace
