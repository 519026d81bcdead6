// The soak: every stage of the shipped episode played headless for three
// minutes of game time by two players pressing random keys, a new game
// started whenever one ends. It must run clean: no sanitizer report (the
// sanitizer build aborts), no log line naming a missing or damaged file or
// a failure, and resident memory growing by less than 10 MB after the
// first minute. The stages come from the pack (the episode's last_stage,
// then the secret stages that exist), so a new stage gets its test as it
// lands. One test per stage: Soak.Stage001, ...

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "Engine/Core/Settings.h"
#include "platform/null/NullPlatform.h"
#include "play/Game.h"
#include "play/MenuSlots.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "tests/play/runs/Replay.h"
#include "tests/play/runs/Stages.h"
#include "tests/play/soak/StageTests.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizer the freed blocks held back to catch a use after free
// count as resident until 256 MB of them are held: a small hold-back fills
// within the first minute, so what grows after it is the game's. The
// environment's ASAN_OPTIONS still win flag by flag.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=4"; }
#endif

namespace {

constexpr int kFrameMs = 16;
constexpr int kFrames = 3 * 60 * 1000 / kFrameMs;  // three minutes of game time
constexpr int kFirstMinute = 60 * 1000 / kFrameMs;
constexpr long kMaxGrowth = 10L << 20;

long ResidentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A log line naming a missing or damaged file or a failure: the phrases the
// game's log lines use for those.
bool BadLogLine(const std::string& line) {
    static const char* const kPhrases[] = {
        "missing",   "damaged",    "absent",       "not found",     "cannot",      "can't",
        "couldn't",  "could not",  "failed",       "failure",       "error",       "refused",
        "not read",  "no such",    "not loaded",   "not available", "not saved",   "not shown",
        "is no ",    "cut short",  "shorter than", "unknown",       "don't match", "different",
        "dropped",   "ignored",    "skipped",      "out of range",  "not within",  "outside",
        "is full",   "list full",  "table full",   "stack full",    "no usable",   "nothing registered",
        "lies past", "without a",  "is short",     "is gone",       "left out",    "what its level data gave",
        "no data\\", "not opened", "no tips",   "held to"};
    const std::string l = Lower(line);
    return std::any_of(std::begin(kPhrases), std::end(kPhrases),
                       [&](const char* w) { return l.find(w) != std::string::npos; });
}

// The log lines of a failure or of bad data the game writes, and lines of
// a sound run, each as the filter must take it.
TEST(SoakLog, TellsFailuresFromTheRunsOwnLines) {
    const struct {
        const char* line;
        bool bad;
    } kCases[] = {
        {"damaged pack entry Data\\Menu\\Main.ini in Wobblemunk.dat", true},
        {"Bitmap::Load( Elements\\Back\\Back000.bmp ) is absent", true},
        {"Not found any graphics:Brick", true},
        {"Load game episode Castle failed: its world could not be read", true},
        {"Level file Levels\\Castle\\Level_001_000 is cut short, the rest is dropped: elements", true},
        {"Unknown monster 3 = 'dragon'", true},
        {"Menu GameOver is not available", true},
        {"image and mask-channel sizes don't match! Spring", true},
        {"Stage 4 starts with what its level data gave", true},
        {"Tips: no Data\\Texts\\Tips.ini, no tips", true},
        {"2 monsters left out: a stage holds 18", true},
        {"Levels\\Castle\\const.ini: gravity = 1e+30 held to 100000", true},
        {"DX Error DDERR_SURFACELOST at Graphics.cpp->, 120", true},
        {"Sound has been loaded 'Effects.Pop'", false},
        {"Fullscreen = 0", false},
        {"Warning! Trying to create surface wider than screen resolution(1104,48)!", false},
        {"Level switched to (1,0)", false},
        {"Screen switched to GameScreen", false},
        {"FXStopMusic handle = 01", false},
        {"Element Crumble registered", false},
    };
    for (const auto& c : kCases) EXPECT_EQ(BadLogLine(c.line), c.bad) << c.line;
}

// The keys' own generator (the step of the portable one), so the game's
// random draws stay the game's.
struct KeyDice {
    uint32_t state;
    int Next() {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF);
    }
};

class Soak : public wmtest::DataDirTest {
public:
    explicit Soak(int stage) : stage_(stage) {}
    void TestBody() override;

private:
    int stage_;
};

void Soak::TestBody() {
    ASSERT_NO_FATAL_FAILURE(wmtest::RequireShippedPack());
    replay::Script script;
    script.seed = 20261219u + uint32_t(stage_);
    script.stage = stage_;
    script.players = 2;
    script.shared = 0;
    script.frames = kFrames;

    // Each player's jump, left, right and fire, never pause, Escape or F10.
    std::vector<int> keys;
    for (int p = 0; p < 2; ++p)
        for (int slot : {kBindUp, kBindLeft, kBindRight, kBindFire})
            keys.push_back(Settings.KeyBindings[p][slot]);
    KeyDice dice{script.seed};
    std::vector<bool> down(keys.size(), false);
    int games = 1, stagesSeen = 0, lastStage = -1;
    long residentAtMinute = 0, residentMost = 0;

    replay::Run(script, [&](int frame) {
        // About one key change in four frames: held keys last a while.
        if (dice.Next() % 4 == 0) {
            const size_t k = size_t(dice.Next()) % keys.size();
            down[k] = !down[k];
            nullplat::SetKey(keys[k], down[k]);
        }
        Play p = ThePlay();
        if (Menus::IsOpen(MenuId::GameOver) || Menus::IsOpen(MenuId::WinMenu) || !p.session.GameStarted) {
            // The menus would wait for a player; a new game starts instead.
            KillAllProcesses();
            if (Game::LoadEpisode(p, 0, 0)) Game::NewGame(p, stage_, 1, 0);
            ++games;
        }
        if (p.session.LevelNumber.Get() != lastStage) {
            lastStage = p.session.LevelNumber.Get();
            ++stagesSeen;
        }
        if (frame == kFirstMinute) residentAtMinute = ResidentBytes();
        if (frame > kFirstMinute && frame % 600 == 0) residentMost = std::max(residentMost, ResidentBytes());
    });
    const long residentEnd = ResidentBytes();
    residentMost = std::max(residentMost, residentEnd);

    std::printf("stage %d: %d game(s), %d stage start(s), resident %ld KB at one minute, %ld KB most after\n",
                stage_, games, stagesSeen, residentAtMinute >> 10, residentMost >> 10);
    if (std::getenv("WM_SOAK_LOG"))
        for (const std::string& line : LogLines()) std::printf("log| %s\n", line.c_str());
    std::printf("scores %d %d, lives %d %d\n", TheSession.Heroes[0].score, TheSession.Heroes[1].score,
                TheSession.Heroes[0].lives, TheSession.Heroes[1].lives);
    std::vector<std::string> allowed;
    for (std::string a : wmtest::ReadLines(fs::path(WM_SOURCE_DIR) / "tests/play/soak/Allowances.txt"))
        if (!a.empty() && a[0] != '#') allowed.push_back(a);
    for (const std::string& line : LogLines()) {
        const bool ok = std::any_of(allowed.begin(), allowed.end(),
                                    [&](const std::string& a) { return line.find(a) != std::string::npos; });
        EXPECT_FALSE(BadLogLine(line) && !ok) << "log: " << line;
    }
    EXPECT_GT(residentAtMinute, 0);
    EXPECT_LT(residentMost - residentAtMinute, kMaxGrowth)
        << "resident memory grew by " << ((residentMost - residentAtMinute) >> 10)
        << " KB after the first minute";
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Reading the pack may log: into a directory of its own.
    const fs::path here = fs::current_path();
    std::string tmpl = (fs::temp_directory_path() / "wmsoak-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    std::vector<int> stages;
    if (mkdtemp(buf.data())) {
        fs::current_path(buf.data());
        stages = playtest::ShippedStages();
        fs::current_path(here);
        std::error_code ec;
        fs::remove_all(buf.data(), ec);
    }
    for (int n : stages) {
        char name[32];
        std::snprintf(name, sizeof name, "Stage%03d", n);
        testing::RegisterTest("Soak", name, nullptr, nullptr, __FILE__, __LINE__,
                              [n]() -> testing::Test* { return new Soak(n); });
        testing::RegisterTest("ClearReplay", name, nullptr, nullptr, __FILE__, __LINE__,
                              [n]() { return MakeClearReplayTest(n); });
    }
    if (stages.empty())
        testing::RegisterTest("Soak", "StagesFound", nullptr, nullptr, __FILE__, __LINE__,
                              []() -> testing::Test* {
                                  struct None : testing::Test {
                                      void TestBody() override { FAIL() << "no stages found in the pack"; }
                                  };
                                  return new None;
                              });
    return RUN_ALL_TESTS();
}
