// The frame's passes: drawing only draws. A frame drawn again into
// surfaces of the test's own leaves every record of play as it was and
// gives the same picture twice; and replays run without the drawing pass
// give the digests they give drawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Graphics/D3DEffects.h"
#include "Engine/Graphics/Lights.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Graphics/Surface.h"
#include "play/GameScreen.h"
#include "play/Hud.h"
#include "play/Play.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "tests/play/runs/Replay.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

const fs::path kReplays = fs::path(WM_SOURCE_DIR) / "tests/play/replays";

replay::Script Load(const char* name) {
    replay::Script s;
    std::string error;
    EXPECT_TRUE(replay::Parse(wmtest::ReadFile(kReplays / name), s, error)) << name << ": " << error;
    return s;
}

void Append(std::vector<uint8_t>& out, const void* p, size_t n) {
    const size_t at = out.size();
    out.resize(at + n);
    std::memcpy(out.data() + at, p, n);
}

// Every byte a drawing could reach: the three records of play, the level
// shown, the HUD, particles, lights, flames and the random cursors.
std::vector<uint8_t> PlayBytes() {
    std::vector<uint8_t> out;
    Append(out, &TheStage, sizeof TheStage);
    Append(out, &TheSession, sizeof TheSession);
    Append(out, &TheWorld, sizeof TheWorld);
    if (TheWorld.CurrentLevel) Append(out, TheWorld.CurrentLevel, sizeof *TheWorld.CurrentLevel);
    Append(out, &TheHud, sizeof TheHud);
    Append(out, Particles, sizeof Particles);
    Append(out, TempLights, sizeof TempLights);
    Append(out, D3DEffects.Flames, sizeof D3DEffects.Flames);
    Append(out, D3DEffects.Coronas, sizeof D3DEffects.Coronas);
    Append(out, &D3DEffects.CoronaPulse, sizeof D3DEffects.CoronaPulse);
    const int32_t cursors[3] = {RandomCursor, RandomCursor2, RandomCursor3};
    Append(out, cursors, sizeof cursors);
    return out;
}

std::vector<uint16_t> Pixels(Surface* s) {
    std::vector<uint16_t> px;
    for (int y = 0; y < s->Height(); ++y) px.insert(px.end(), s->Row(y), s->Row(y) + s->Width());
    return px;
}

class FramePassesTest : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        wmtest::DataDirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(wmtest::RequireShippedPack());
    }
    void TearDown() override {
        TheGameScreen().drawing = true;
        wmtest::DataDirTest::TearDown();
    }
};

// Creatures of every kind walking, shooting and trapped, bullets, bubbles,
// items, the HUD: each 60th frame is drawn twice more.
TEST_F(FramePassesTest, DrawingAFrameTwiceChangesNothingAndGivesOnePicture) {
    for (const char* name : {"kinds.replay", "castle_bullets.replay", "castle_letters.replay"}) {
        int checked = 0, withCreatures = 0;
        replay::Run(Load(name), [&](int frame) {
            if (frame % 60 != 0) return;
            Surface* a = Surface::Create(800, 600);
            Surface* b = Surface::Create(800, 600);
            ASSERT_TRUE(a && b);
            a->ColorFill(nullptr, 0);
            b->ColorFill(nullptr, 0);
            const uint64_t digest = replay::StateDigest();
            const std::vector<uint8_t> before = PlayBytes();
            TheGameScreen().Draw(ThePlay(), a);
            TheGameScreen().Draw(ThePlay(), b);
            EXPECT_EQ(replay::StateDigest(), digest) << name << " frame " << frame;
            EXPECT_TRUE(PlayBytes() == before) << name << " frame " << frame << ": drawing changed the game";
            const std::vector<uint16_t> first = Pixels(a), second = Pixels(b);
            EXPECT_TRUE(first == second) << name << " frame " << frame;
            size_t lit = 0;
            for (uint16_t p : first) lit += p != 0;
            EXPECT_GT(lit, first.size() / 2) << name << " frame " << frame << ": the frame was drawn";
            for (int i = 0; i < kMaxCreatures; ++i)
                if (TheStage.Creatures[i].kind != KindFree && i >= kFirstMonsterSlot) {
                    ++withCreatures;
                    break;
                }
            ++checked;
            a->Release();
            b->Release();
        });
        EXPECT_GT(checked, 10) << name;
        EXPECT_GT(withCreatures, 3) << name << ": frames with monsters on the stage";
    }
}

// The drawing pass fires no rule: without it the replays keep their digests.
TEST_F(FramePassesTest, ReplaysRunWithoutDrawingKeepTheirDigests) {
    for (const char* name : {"kinds.replay", "castle_bullets.replay", "castle_letters.replay",
                             "castle_traps.replay", "castle_warp.replay", "castle_clear_012.replay"}) {
        const replay::Script script = Load(name);
        TheGameScreen().drawing = false;
        const std::vector<std::string> digests = replay::Run(script);
        TheGameScreen().drawing = true;
        ASSERT_EQ(digests.size(), script.expects.size()) << name;
        for (size_t i = 0; i < digests.size(); ++i)
            EXPECT_EQ(digests[i], script.expects[i].digest) << name << " frame " << script.expects[i].frame;
    }
}

}  // namespace
