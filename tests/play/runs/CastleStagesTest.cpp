// Every stage of the castle as the shipped pack gives it: it loads, its
// heroes and monsters come, each from a start place on a floor (or in the
// air for the flyers) that a hero can get to, and the heroes stand above
// the HUD panel.
// WM_STAGE_SHOTS=<dir> also writes a picture of each stage in play.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/Screen.h"
#include "Engine/Graphics/Graphics.h"
#include "platform/null/NullPlatform.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "tests/play/runs/Replay.h"
#include "tests/support/TestSupport.h"
#include "world/Level.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

// The normal stages, then the five secret ones (the warp takes the first
// secret stage of a run, then the next).
std::vector<int> CastleStages() {
    std::vector<int> v;
    if (const char* only = std::getenv("WM_STAGE_ONLY")) return {std::atoi(only)};
    for (int n = 1; n <= 22; ++n) v.push_back(n);
    for (int n = 111; n <= 115; ++n) v.push_back(n);
    return v;
}

constexpr int kPlayStarts = 70;  // the fire key that ends the start sequence
constexpr int kLookAt = 500;     // monsters have moved for a while; the first tip shows
constexpr int kPanelTop = 507;   // the HUD panel's first screen row
constexpr int kTeleportHall = 18;
constexpr int kTipShows = 200;  // the first monster's tip is on screen

void WriteShot(const fs::path& file) {
    const std::vector<uint16_t>& px = nullplat::LastFrame();
    const int w = nullplat::LastFrameWidth(), h = nullplat::LastFrameHeight();
    if (w <= 0 || h <= 0 || px.size() < size_t(w) * size_t(h)) return;
    wmtest::WriteBmp24(file, w, h, [&](int x, int y) {
        return uint32_t(Graphics::Display.PixelToRGB[px[size_t(y) * size_t(w) + size_t(x)]]);
    });
}

struct Look {
    int stage = 0, heroes = 0, monsters = 0, entries = 0, vents = 0;
    int gateOpened = 0, gateClosedAgain = 0;  // the first teleport, while playing
    std::vector<std::string> problems;
};

class CastleStagesTest : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        wmtest::DataDirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(wmtest::RequireShippedPack());
    }
};

bool Flies(int kind) { return kind == KindKran || kind == KindUfo || kind == KindBoss; }

// Each start place of the stage's list: a walker's feet on a floor with
// open air above it, a flyer in the open.
void LookAtStart(const Level& level, const MonsterEntry& e, Look& look) {
    char where[96];
    std::snprintf(where, sizeof where, "%s starting at %d,%d", CreatureKindNames[e.kind], e.x, e.y);
    if (e.x < 0 || e.x >= 800 || e.y < 0 || e.y >= 544) {
        look.problems.push_back(std::string(where) + ": outside the play field");
        return;
    }
    const int column = e.x / 25;
    if (Flies(e.kind)) {
        if (level.TileSolid((e.y - 12) / 25, column))
            look.problems.push_back(std::string(where) + ": inside a wall");
        return;
    }
    if (level.TileSolid((e.y - 1) / 25, column))
        look.problems.push_back(std::string(where) + ": inside a wall");
    if (!level.TileSolid((e.y + 1) / 25, column))
        look.problems.push_back(std::string(where) + ": no floor under it");
}

// The places a hero can stand: the top of a solid tile under a free one.
// From each, a hero walks along its floor and drops off its ends; a jump
// rises about 134 pixels (up to kJumpRows rows) and, at the hero's top
// speed in the air (under 3 pixels a frame), carries it kJumpUpColumns
// columns sideways onto a higher floor, kJumpAcrossColumns onto one as high
// or up to four rows lower. Lifts and springboards are not counted: every
// floor must be reachable without them.
constexpr int kJumpRows = 5;
constexpr int kJumpUpColumns = 2;
constexpr int kJumpAcrossColumns = 4;

struct Reach {
    bool at[kLevelRows][kLevelColumns] = {};
};

bool Floor(const Level& level, int row, int column) {
    return row > 0 && row < kLevelRows && column >= 0 && column < kLevelColumns &&
           level.TileSolid(row, column) && !level.TileSolid(row - 1, column);
}

// The first floor at or below row in that column, or -1.
int FloorBelow(const Level& level, int row, int column) {
    for (int r = row; r < kLevelRows; ++r)
        if (Floor(level, r, column)) return r;
    return -1;
}

Reach Reachable(const Level& level, int row, int column) {
    Reach reach;
    std::vector<std::pair<int, int>> todo;
    auto visit = [&](int r, int c) {
        if (r < 0 || c < 0 || c >= kLevelColumns || !Floor(level, r, c) || reach.at[r][c]) return;
        reach.at[r][c] = true;
        todo.push_back({r, c});
    };
    visit(row, column);
    while (!todo.empty()) {
        const auto [r, c] = todo.back();
        todo.pop_back();
        for (int d : {-1, 1}) {
            visit(r, c + d);
            if (c + d >= 0 && c + d < kLevelColumns && !Floor(level, r, c + d))
                visit(FloorBelow(level, r, c + d), c + d);
        }
        for (int up = 1; up <= kJumpRows; ++up)
            for (int dc = -kJumpUpColumns; dc <= kJumpUpColumns; ++dc) visit(r - up, c + dc);
        for (int down = 0; down <= 4; ++down)
            for (int dc = -kJumpAcrossColumns; dc <= kJumpAcrossColumns; ++dc) visit(r + down, c + dc);
    }
    return reach;
}

}  // namespace

TEST_F(CastleStagesTest, EveryStageLoadsAndItsCreaturesStandInTheOpen) {
    const char* shots = std::getenv("WM_STAGE_SHOTS");
    for (int n : CastleStages()) {
        replay::Script s;
        s.seed = 4242;
        s.stage = n;
        s.players = 2;
        s.shared = 1;
        s.frames = kLookAt;
        s.events.push_back({kPlayStarts, replay::Event::Key, 0x39, 1});
        s.events.push_back({kPlayStarts + 2, replay::Event::Key, 0x39, 0});
        // A run leaves the game screen's switch on the screen stack; a program
        // run starts with it empty, and the stack holds only 16.
        Screens.Depth = 0;
        for (Screen*& previous : Screens.Stack) previous = nullptr;
        Look look;
        replay::Run(s, [&](int f) {
            const Stage& st = TheStage;
            if (f == 31) {
                look.stage = TheSession.LevelNumber.Get();
                look.entries = st.MonsterCount;
                look.vents = st.VentCount;
                for (int i = 0; i < kMaxCreatures; ++i) {
                    if (!st.Creatures[i].kind) continue;
                    (i < kFirstMonsterSlot ? look.heroes : look.monsters) += 1;
                }
            }
            if (f == 31 && TheWorld.CurrentLevel) {
                const Level& level = *TheWorld.CurrentLevel;
                for (int i = 0; i < st.MonsterCount && i < kMaxMonsterEntries; ++i)
                    LookAtStart(level, st.MonsterList[i], look);
                // Every walker's start floor can be reached from hero 1's.
                const MonsterEntry& hero = st.MonsterList[0];
                const Reach reach = Reachable(level, (hero.y + 1) / kTileSize, hero.x / kTileSize);
                for (int i = 1; i < st.MonsterCount && i < kMaxMonsterEntries; ++i) {
                    const MonsterEntry& e = st.MonsterList[i];
                    if (Flies(e.kind) || e.kind < KindVedro) continue;
                    const int row = (e.y + 1) / kTileSize, column = e.x / kTileSize;
                    if (row >= 0 && row < kLevelRows && column >= 0 && column < kLevelColumns &&
                        !reach.at[row][column])
                        look.problems.push_back(std::string(CreatureKindNames[e.kind]) + " at " +
                                                std::to_string(e.x) + "," + std::to_string(e.y) +
                                                ": no hero can get to its floor");
                }
            }
            if (f > kPlayStarts && TheWorld.TeleportTable[1].used) {
                const Teleport& gate = TheWorld.TeleportTable[1];
                if (!gate.closed && TheWorld.CurrentLevelX == gate.levelX &&
                    TheWorld.CurrentLevelY == gate.levelY)
                    look.gateOpened = 1;
                if (gate.closed && look.gateOpened) look.gateClosedAgain = 1;
            }
            if (shots && f == kTipShows) {
                char name[32];
                std::snprintf(name, sizeof name, "stage%03d_tip.bmp", n);
                WriteShot(fs::path(shots) / name);
            }
            if (f != kLookAt) return;
            // Heroes stand where they started: above the HUD panel.
            for (int i = 0; i < kFirstMonsterSlot; ++i) {
                const Creature& c = st.Creatures[i];
                if (c.kind && c.y > kPanelTop)
                    look.problems.push_back(std::string("a hero stands under the HUD panel at y ") +
                                            std::to_string(int(c.y)));
            }
            if (shots) {
                char name[32];
                std::snprintf(name, sizeof name, "stage%03d.bmp", n);
                WriteShot(fs::path(shots) / name);
            }
        });
        SCOPED_TRACE("stage " + std::to_string(n));
        EXPECT_EQ(look.stage, n);
        EXPECT_EQ(look.heroes, 2);
        // Every entry but the two heroes' is a monster that came.
        EXPECT_GE(look.entries, 3);
        EXPECT_EQ(look.monsters, look.entries - 2);
        EXPECT_GT(look.vents, 0) << "no vent: no special bubble can come in";
        for (const std::string& p : look.problems) ADD_FAILURE() << p;
        // The teleport hall's beacons open their gates and shut them again.
        if (n == kTeleportHall) {
            EXPECT_EQ(look.gateOpened, 1);
            EXPECT_EQ(look.gateClosedAgain, 1);
        }
    }
}
