#pragma once
// Play tests on records of their own: a world whose current level has a
// tile map the test fills, a session and a stage (all on the heap).

#include <gtest/gtest.h>

#include <memory>

#include "play/Play.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"

namespace playtest {

class PlayTest : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        wmtest::DataDirTest::SetUp();
        level->pTiles = std::make_unique<Tile[]>(kLevelTiles);
        world->CurrentLevel = level.get();
        for (int k = 1; k < kCreatureKinds; ++k) {
            CreatureParams& c = world->Constants.creatures[k];
            c.w = 30;
            c.h = 40;
            c.left = -10;
            c.right = 10;
            c.hit = 1;
            c.speedy = 3;
        }
        world->Constants.item_pickup_size = 20;
    }
    void TearDown() override {
        world->CurrentLevel = nullptr;
        wmtest::DataDirTest::TearDown();
    }
    void Solid(int row, int column) { level->pTiles[row * kLevelColumns + column].flags |= Tile::Solid; }
    void SolidRow(int row) {
        for (int c = 0; c < kLevelColumns; ++c) Solid(row, c);
    }
    Creature& Put(int slot, int kind, float x, float y) {
        Creature& c = stage->Creatures[slot];
        c = Creature{};
        c.kind = uint8_t(kind);
        c.x = x;
        c.y = y;
        c.w = 30;
        c.h = 40;
        c.action = ACT_WALK;
        return c;
    }
    // A bubble floating at (x, y) holding a monster of kind (0: empty),
    // with its timer.
    Bubble& Floating(int slot, int kind, float x, float y, int32_t timer) {
        Bubble& b = stage->Bubbles[slot];
        b = Bubble{};
        b.active = 1;
        b.kind = uint8_t(kind);
        b.action = ACT_BUBBLE_FLY_UP;
        b.x = x;
        b.y = y;
        b.timer = timer;
        return b;
    }
    // A shot of size x size at (x, y), in flight.
    Bubble& Shot(int slot, float x, float y, float size) {
        Bubble& b = stage->Bubbles[slot];
        b = Bubble{};
        b.active = 1;
        b.action = ACT_BUBBLE_STRIKE;
        b.x = x;
        b.y = y;
        b.w = b.h = size;
        return b;
    }
    Play P() { return Play{*world, *session, *stage}; }

    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<Level> level = std::make_unique<Level>(0);
    std::unique_ptr<Session> session = std::make_unique<Session>();
    std::unique_ptr<Stage> stage = std::make_unique<Stage>();
};

}  // namespace playtest
