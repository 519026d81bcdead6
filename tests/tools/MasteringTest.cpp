// The effects as the sound tool ships them: headroom under every peak, and
// one loudness for the sounds that stand in front, with the ones heard
// many at once or over and over a set step under them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "Engine/Sound/OggDecode.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

struct Level {
    double peakDb;
    double loudDb;  // the RMS of the loudest 50 ms
};

double Db(double v) { return v > 0 ? 20.0 * std::log10(v) : -180.0; }

Level Measure(const PcmSound& p) {
    const size_t frames = p.Frames();
    const size_t w = size_t(p.rate) / 20;
    double peak = 0, sum = 0, best = 0;
    std::vector<double> power(frames);
    for (size_t f = 0; f < frames; ++f) {
        double e = 0;
        for (int c = 0; c < p.channels; ++c) {
            const double v = p.data[f * size_t(p.channels) + size_t(c)] / 32768.0;
            peak = std::max(peak, std::fabs(v));
            e += v * v;
        }
        power[f] = e / p.channels;
        sum += power[f];
        if (f >= w) sum -= power[f - w];
        best = std::max(best, sum);
    }
    return {Db(peak), Db(std::sqrt(best / double(w)))};
}

std::map<std::string, Level> ShippedLevels() {
    std::map<std::string, Level> out;
    for (const auto& e : fs::directory_iterator(fs::path(WM_GEN_DATA_DIR) / "Sound")) {
        if (e.path().extension() != ".ogg") continue;
        const std::string bytes = wmtest::ReadFile(e.path().string());
        std::shared_ptr<PcmSound> pcm =
            DecodeOggToPcm(reinterpret_cast<const uint8_t*>(bytes.data()), unsigned(bytes.size()));
        if (pcm) out[e.path().stem().string()] = Measure(*pcm);
    }
    return out;
}

// However loud a sound is meant to be, its peaks keep 11.5 dB of headroom:
// eight of them meeting at full volume stay under full scale.
TEST(ShippedSoundLevels, EveryPeakKeepsItsHeadroom) {
    const std::map<std::string, Level> levels = ShippedLevels();
    ASSERT_GT(levels.size(), 100u);
    for (const auto& [name, l] : levels) {
        EXPECT_LE(l.peakDb, -11.5) << name;
        EXPECT_GT(l.loudDb, -36.0) << name << " is hardly heard";
    }
}

// The sounds in front stand at one loudness; steps, flights and the floor
// hazards' loops stand under them.
TEST(ShippedSoundLevels, LoudnessIsMatched) {
    const std::map<std::string, Level> levels = ShippedLevels();
    struct Case {
        const char* file;
        double lo, hi;
    } cases[] = {
        {"Effects_Pop", -22.5, -20.5},
        {"Effects_PopFire", -22.5, -20.5},
        {"Effects_PickupItem0", -22.5, -20.5},
        {"Effects_AddLetter", -22.5, -20.5},
        {"Creatures_Smash", -22.5, -20.5},
        {"Creatures_Pain", -22.5, -20.5},
        {"Creatures_bossLanding", -22.5, -20.5},
        {"Menu_TestSoundVolume", -22.5, -20.5},
        {"Menu_Wrong", -22.5, -20.5},
        {"Bullets_bullet_kran_creature", -22.5, -20.5},
        // Short clicks count quieter than their peaks say, and their peaks
        // are held at the ceiling.
        {"Menu_Click", -24.0, -20.5},
        {"Menu_Keypressed", -24.0, -20.5},
        {"Creatures_tapkiJump", -29.0, -26.0},
        {"Bullets_bullet_kran_fly", -29.0, -26.0},
        {"Effects_Fire", -29.0, -26.0},
        {"Menu_Slide", -29.0, -26.0},
        {"Effects_Ice", -29.0, -26.0},
        {"Creatures_tapkiWalk", -33.0, -30.5},
        {"Creatures_bossWalk", -33.0, -30.5},
    };
    for (const Case& c : cases) {
        auto it = levels.find(c.file);
        ASSERT_NE(it, levels.end()) << c.file;
        EXPECT_GE(it->second.loudDb, c.lo) << c.file;
        EXPECT_LE(it->second.loudDb, c.hi) << c.file;
    }
}

}  // namespace
