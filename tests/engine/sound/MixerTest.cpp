#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Engine/Sound/Mixer.h"
#include "SoundFixture.h"

namespace {

std::shared_ptr<PcmSound> Constant(int16_t value, size_t frames, int rate, int channels = 1) {
    auto p = std::make_shared<PcmSound>();
    p->channels = channels;
    p->rate = rate;
    p->data.assign(frames * size_t(channels), value);
    return p;
}

using soundtest::Measure;

TEST(MixerGain, MillibelsFollowTheDecibelRule) {
    struct Case {
        int mB;
        double gain;
    } cases[] = {{0, 1.0},         {-2000, 0.1},  {-3000, 0.0316228}, {-4000, 0.01},
                 {-600, 0.501187}, {-10000, 0.0}, {-20000, 0.0},      {500, 1.0}};
    for (const Case& c : cases) EXPECT_NEAR(Mixer::GainOf(c.mB), c.gain, 1e-5) << c.mB;
}

TEST(MixerGain, PanCutsOnlyTheFarChannel) {
    struct Case {
        int volume, pan;
        double left, right;
    } cases[] = {
        {0, 0, 1.0, 1.0},          {0, -5000, 1.0, 0.00316228}, {0, 5000, 0.00316228, 1.0},
        {-2000, -10000, 0.1, 0.0}, {-2000, 10000, 0.0, 0.1},    {-10000, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        double l = -1, r = -1;
        Mixer::ChannelGains(c.volume, c.pan, l, r);
        EXPECT_NEAR(l, c.left, 1e-6) << c.volume << " " << c.pan;
        EXPECT_NEAR(r, c.right, 1e-6) << c.volume << " " << c.pan;
    }
}

TEST(Mixer, KnownSampleAtKnownVolumeAndPanPeaksAsExpected) {
    Mixer m(44100, 2);
    int id = m.CreateBuffer(Constant(20000, 1000, 44100));
    ASSERT_GT(id, 0);
    m.SetVolume(id, -600);  // half
    m.SetPan(id, -2000);    // right at a tenth of that
    ASSERT_TRUE(m.Play(id));
    std::vector<int16_t> out(2 * 2000);
    m.Mix(out.data(), 2000);
    soundtest::Peaks p = Measure(out);
    EXPECT_NEAR(p.left, 10024, 3);
    EXPECT_NEAR(p.right, 1002, 3);
    EXPECT_EQ(p.audibleFrames, 1000);
    EXPECT_FALSE(m.IsPlaying(id));
}

TEST(Mixer, SamplesAreResampledToTheOutputRate) {
    struct Case {
        int rate;
        int frames;
        int expected;
    } cases[] = {{22050, 1000, 2000}, {44100, 1000, 1000}, {11025, 100, 400}, {48000, 4800, 4410}};
    for (const Case& c : cases) {
        Mixer m(44100, 2);
        int id = m.CreateBuffer(Constant(1000, size_t(c.frames), c.rate));
        m.Play(id);
        std::vector<int16_t> out(2 * 6000);
        m.Mix(out.data(), 6000);
        EXPECT_NEAR(Measure(out).audibleFrames, c.expected, 1) << c.rate;
    }
}

// Between full-scale neighbours the interpolated value still lies between
// them: a step of 65535 times a fraction near 1 does not fit 32 bits.
TEST(Mixer, InterpolationBetweenFullScaleNeighboursStaysBetweenThem) {
    for (int channels : {1, 2}) {
        Mixer m(44100, 2);
        auto p = std::make_shared<PcmSound>();
        p->channels = channels;
        p->rate = 44100 * 99 / 100;  // the second output frame lies 0.99 of the way
        for (int16_t v : {int16_t(-32768), int16_t(32767), int16_t(-32768), int16_t(32767)})
            for (int c = 0; c < channels; ++c) p->data.push_back(v);
        int id = m.CreateBuffer(p);
        m.SetVolume(id, -600);  // half, under the limiter's ceiling
        m.Play(id);
        std::vector<int16_t> out(2 * 4);
        m.Mix(out.data(), 4);
        EXPECT_NEAR(out[2], 16093, 3) << channels;
        EXPECT_NEAR(out[3], 16093, 3) << channels;
    }
}

// Plays `copies` copies of a constant at full volume, centred.
void PlayConstant(Mixer& m, int16_t value, size_t frames, int copies) {
    int master = m.CreateBuffer(Constant(value, frames, 44100));
    for (int i = 0; i < copies; ++i) m.Play(m.DuplicateBuffer(master));
}

// Whatever meets in the sum, no sample comes out at full scale, and a sum
// over the ceiling is held right at it: loud, not wrapped, not squashed.
TEST(MixerLimiter, SumsPastFullScaleStayUnderIt) {
    struct Case {
        int16_t value;
        int copies;
        int channels;
    } cases[] = {{30000, 2, 2}, {-30000, 2, 2}, {32767, 16, 2}, {-32768, 16, 2}, {32767, 1, 2},
                 {-32768, 1, 2}, {25000, 4, 1}, {-32768, 3, 1}};
    for (const Case& c : cases) {
        Mixer m(44100, c.channels);
        PlayConstant(m, c.value, 4410, c.copies);
        std::vector<int16_t> out(size_t(c.channels) * 4410);
        m.Mix(out.data(), 4410);
        for (int16_t v : out) {
            ASSERT_LE(std::abs(int(v)), 30933) << c.value << " x" << c.copies;
            ASSERT_EQ(v < 0, c.value < 0) << c.value << " x" << c.copies;
            ASSERT_GE(std::abs(int(v)), 30932) << c.value << " x" << c.copies;
        }
    }
}

// A sum under the ceiling passes as it is.
TEST(MixerLimiter, QuietSumsPassUntouched) {
    Mixer m(44100, 2);
    PlayConstant(m, 10000, 1000, 3);
    std::vector<int16_t> out(2 * 1000);
    m.Mix(out.data(), 1000);
    for (int16_t v : out) ASSERT_EQ(v, 30000);
}

// After a peak the gain climbs back: a steady sound heard right after a
// burst is cut as the burst was, and is whole again a second later, the
// gain rising on every frame between.
TEST(MixerLimiter, LetsGoAfterThePeak) {
    Mixer m(44100, 2);
    PlayConstant(m, 30000, 441, 2);  // 10 ms at twice the ceiling
    std::vector<int16_t> burst(2 * 441);
    m.Mix(burst.data(), 441);
    PlayConstant(m, 10000, 44100, 1);
    std::vector<int16_t> out(2 * 44100);
    m.Mix(out.data(), 44100);
    EXPECT_NEAR(out[0], 10000.0 * 30933 / 60000, 30);
    // 15 ms later it has come back a tenth of the way (0.15 s time constant).
    EXPECT_NEAR(out[2 * 662], 5155 + (10000 - 5155) * 0.095, 40);
    EXPECT_GE(out[2 * 44099], 9990);
    for (size_t i = 2; i < out.size(); i += 2) ASSERT_GE(out[i], out[i - 2]) << i / 2;
}

TEST(Mixer, CopiesShareThePcmButPlayOnTheirOwn) {
    Mixer m(44100, 2);
    int master = m.CreateBuffer(Constant(1000, 300, 44100));
    m.SetVolume(master, -2000);
    int copy = m.DuplicateBuffer(master);
    ASSERT_GT(copy, 0);
    EXPECT_FALSE(m.IsPlaying(master));
    m.Play(copy);
    std::vector<int16_t> out(2 * 200);
    m.Mix(out.data(), 200);
    EXPECT_EQ(out[0], 100);  // the copy took the master's volume
    int second = m.DuplicateBuffer(master);
    m.Play(second);
    m.Mix(out.data(), 200);
    // The first copy ends after 100 more frames; the second goes on.
    EXPECT_EQ(out[0], 200);
    EXPECT_EQ(out[2 * 150], 100);
    EXPECT_FALSE(m.IsPlaying(copy));
    EXPECT_TRUE(m.IsPlaying(second));
    m.ReleaseBuffer(second);
    EXPECT_EQ(m.PlayingCount(), 0);
    EXPECT_FALSE(m.Play(second));
}

TEST(Mixer, MutedBuffersKeepTheirPlaceButAreNotHeard) {
    Mixer m(44100, 2);
    int id = m.CreateBuffer(Constant(5000, 1000, 44100));
    m.Play(id);
    m.SetMuted(true);
    std::vector<int16_t> out(2 * 600);
    m.Mix(out.data(), 600);
    EXPECT_EQ(Measure(out).left, 0);
    m.SetMuted(false);
    m.Mix(out.data(), 600);
    EXPECT_EQ(Measure(out).audibleFrames, 400);
}

TEST(Mixer, RefusesEmptyOrStrangePcmAndUnknownIds) {
    Mixer m;
    EXPECT_EQ(m.CreateBuffer(nullptr), 0);
    EXPECT_EQ(m.CreateBuffer(Constant(0, 0, 44100)), 0);
    EXPECT_EQ(m.CreateBuffer(Constant(1, 10, 0)), 0);
    EXPECT_EQ(m.CreateBuffer(Constant(1, 10, 44100, 3)), 0);
    EXPECT_EQ(m.DuplicateBuffer(77), 0);
    EXPECT_FALSE(m.Play(0));
    m.ReleaseBuffer(-1);
    m.SetVolume(5, 0);
    EXPECT_EQ(m.BufferCount(), 0);
}

TEST(Mixer, BufferTableIsBoundedAndReusesFreedIds) {
    Mixer m;
    auto pcm = Constant(1, 10, 44100);
    std::vector<int> ids;
    for (int i = 0; i < Mixer::kMaxBuffers; ++i) ids.push_back(m.CreateBuffer(pcm));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0), 0);
    EXPECT_EQ(m.CreateBuffer(pcm), 0);
    m.ReleaseBuffer(ids[10]);
    EXPECT_EQ(m.CreateBuffer(pcm), ids[10]);
}

}  // namespace
