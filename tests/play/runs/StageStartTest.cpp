// The start of every stage the pack holds, as a new player meets it: two
// heroes who do nothing after the key that starts play keep every life
// for ten seconds (the monsters start away from them and take longer to
// come), whatever the seed; the first tip comes in over no floor a hero
// stands on, nor the HUD, nor the boss's health bar; and nothing on the
// way asks for a surface wider than the screen.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/Process.h"
#include "Engine/Core/Screen.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/Interface.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/Tips.h"
#include "tests/play/runs/Replay.h"
#include "tests/play/runs/Stages.h"
#include "tests/support/TestSupport.h"
#include "world/Level.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

class StageStartTest : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        wmtest::DataDirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(wmtest::RequireShippedPack());
    }
};

constexpr int kPlayStarts = 70;  // the key that ends the start sequence
constexpr int kCalm = 600;       // ten seconds of play
constexpr int kPanelTop = 507;   // the HUD panel's first screen row
constexpr int kHeroHeight = 40;
const RECT kBossBar{144, 40, 656, 104};

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The places a hero stands on: the top of a solid tile under a free
// one, as tall as a hero.
std::vector<RECT> StandingPlaces(const Level& level) {
    std::vector<RECT> places;
    for (int row = 1; row < kLevelRows; ++row)
        for (int column = 0; column < kLevelColumns; ++column)
            if (level.TileSolid(row, column) && !level.TileSolid(row - 1, column))
                places.push_back(RECT{column * kTileSize, row * kTileSize - kHeroHeight,
                                      (column + 1) * kTileSize, (row + 1) * kTileSize});
    return places;
}

// What the tip on screen covers that a player needs to see: a floor a
// hero can stand on with the hero on it, the HUD, the boss's bar.
void LookAtTip(const Level& level, bool boss, std::vector<std::string>& problems) {
    for (int i = 0; i < Processes.ActiveProcessCount; ++i) {
        auto* tip = dynamic_cast<ControlTip*>(Processes.ActiveProcesses[i]);
        if (!tip || !tip->Ui) continue;
        for (int k = 0; k < tip->Ui->Count; ++k) {
            Control* c = tip->Ui->Controls[k];
            if (!c || !c->Shown) continue;
            const RECT r = c->LayoutRect();
            const std::string what = std::string(c->Name) + " at " + Text(r);
            if (r.bottom > kPanelTop) problems.push_back(what + " covers the HUD");
            if (boss && Overlap(r, kBossBar)) problems.push_back(what + " covers the boss's bar");
            for (const RECT& place : StandingPlaces(level))
                if (Overlap(r, place)) problems.push_back(what + " covers a hero standing at " + Text(place));
        }
    }
}

// Which monster stood nearest the hero that died, and where it started.
std::string NearestMonster(const Creature& hero) {
    int best = -1;
    float bestDistance = 1e9f;
    for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i) {
        const Creature& c = TheStage.Creatures[i];
        if (c.kind == KindFree) continue;
        const float d = std::abs(c.x - hero.x) + std::abs(c.y - hero.y);
        if (d < bestDistance) bestDistance = d, best = i;
    }
    if (best < 0) return "no monster near";
    const Creature& c = TheStage.Creatures[best];
    std::string s = std::string("nearest ") + CreatureKindNames[c.kind] + " at " + std::to_string(int(c.x)) +
                    "," + std::to_string(int(c.y)) + ", hero at " + std::to_string(int(hero.x)) + "," +
                    std::to_string(int(hero.y));
    if (best < TheStage.MonsterCount) {
        const MonsterEntry& e = TheStage.MonsterList[best];
        s += ", it started at " + std::to_string(e.x) + "," + std::to_string(e.y);
    }
    return s;
}

}  // namespace

TEST_F(StageStartTest, IdleHeroesKeepEveryLifeForTenSecondsAndTheTipHidesNothing) {
    std::vector<int> stages = playtest::ShippedStages();
    if (const char* only = std::getenv("WM_STAGE_ONLY")) stages = {std::atoi(only)};
    ASSERT_FALSE(stages.empty());
    for (int n : stages) {
        for (uint32_t seed : {11u, 2027u, 4242u, 31337u, 65000u}) {
            replay::Script s;
            s.seed = seed;
            s.stage = n;
            s.players = 2;
            s.shared = 1;
            s.frames = kPlayStarts + kCalm + 1;
            s.events.push_back({kPlayStarts, replay::Event::Key, 0x39, 1});
            s.events.push_back({kPlayStarts + 2, replay::Event::Key, 0x39, 0});
            Screens.Depth = 0;
            for (Screen*& previous : Screens.Stack) previous = nullptr;
            int firstDeath = -1, tipsSeen = 0;
            std::string killer;
            std::vector<std::string> problems;
            replay::Run(s, [&](int f) {
                const PlayCounters& k = TheSession.Counters;
                if (firstDeath < 0 && f > kPlayStarts && (k.deaths1 || k.deaths2)) {
                    firstDeath = f;
                    killer = NearestMonster(TheStage.Creatures[k.deaths1 ? 0 : 1]);
                }
                if (seed != 11u || !TheWorld.CurrentLevel || f <= kPlayStarts) return;
                bool boss = false;
                for (const Creature& c : TheStage.Creatures) boss |= c.kind == KindBoss;
                // The boss's bar hides no hero standing on a floor.
                if (boss && f == kPlayStarts + 1)
                    for (const RECT& place : StandingPlaces(*TheWorld.CurrentLevel))
                        if (Overlap(place, kBossBar))
                            problems.push_back("the boss's bar covers a hero standing at " + Text(place));
                const size_t before = problems.size();
                LookAtTip(*TheWorld.CurrentLevel, boss, problems);
                for (int i = 0; i < Processes.ActiveProcessCount; ++i)
                    tipsSeen += dynamic_cast<ControlTip*>(Processes.ActiveProcesses[i]) != nullptr;
                if (problems.size() > before) replay::RequestStop();
            });
            SCOPED_TRACE("stage " + std::to_string(n) + ", seed " + std::to_string(seed));
            EXPECT_EQ(firstDeath, -1) << "a hero died " << (firstDeath - kPlayStarts) * 1000 / 60
                                      << " ms after play started, " << killer;
            if (seed == 11u) {
                EXPECT_GT(tipsSeen, 0) << "no tip came";
            }
            for (const std::string& p : problems) ADD_FAILURE() << p;
        }
    }
    for (const std::string& line : LogLines())
        EXPECT_EQ(line.find("wider than screen"), std::string::npos) << line;
}
