#pragma once
// Play tests that drive hero 1 on a floor at row 21 with plain physics: it
// speeds up by 1 a frame to at most 2.5, moves one pixel per unit of speed
// and keeps its speed; the test holds its keys.

#include "Engine/Core/Input.h"
#include "Engine/Core/Settings.h"
#include "play/actors/Heroes.h"
#include "tests/play/PlayFixture.h"

namespace playtest {

class HeroTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        SolidRow(21);  // the floor's top at y 525
        Input::Reset();
        EngineConstants& k = world->Constants;
        k.creatures[KindHero1].speedx = 2.5f;
        k.creatures[KindHero1].speedy = 6;
        k.creatures[KindHero1].fire = 20;
        k.hero_acc = 1.0f;
        k.hero_deacc = 1.0f;
        k.xvx_coef_gr = k.xvx_coef_fl = 1.0f;
        session->Heroes[0].lives = 3;
        session->Heroes[0].nextLife = 30000;
    }
    void TearDown() override {
        Input::Reset();
        PlayTest::TearDown();
    }
    // Hero 1 spawned afresh, standing at (x, y).
    Creature& Hero(float x, float y) {
        Game::SpawnHero(P(), 1);
        Creature& h = stage->Creatures[0];
        h.x = x;
        h.y = y;
        h.onGround = 1;
        return h;
    }
    static void Hold(int binding) { Input::Keys[Settings.KeyBindings[0][binding]] = 0x80; }
};

}  // namespace playtest
