// The world's steps in the shell (start-up, release, activation) and the
// graphics a stage keeps: only what its level uses is loaded.

#include <cstdio>
#include <memory>

#include "Engine/Shell/App.h"

#include "Engine/Graphics/Lights.h"
#include "Engine/Shell/Hooks.h"
#include "tests/world/DefsFixture.h"
#include "world/World.h"
#include "world/WorldHooks.h"

namespace {

using worldtest::SolidBmp;

// Both Hooks and TheWorld are globals that outlive a test, so the fixture copies the hooks before
// a test registers its own and puts fresh state back afterwards. Without that, a later test would
// start with this one's hooks, levels and paths.
class WorldStepsTest : public worldtest::WorldDefsTest {
protected:
    void SetUp() override {
        WorldDefsTest::SetUp();
        // The copy must be taken before RegisterWorldHooks runs in a test body, or TearDown would
        // restore the test's hooks.
        saved = Hooks;
    }
    void TearDown() override {
        Hooks = saved;
        TheWorld = World();
        Lights::SetLevelHook(nullptr);
        WorldDefsTest::TearDown();
    }
    ShellHooks saved;
};

TEST_F(WorldStepsTest, TheShellStepsClearFreeAndReleaseTheOneWorld) {
    RegisterWorldHooks();
    ASSERT_TRUE(Hooks.ClearCurrentLevel && Hooks.FreeLevels && Hooks.ReleaseLifts && Hooks.ActivateWorld);
    std::snprintf(TheWorld.CurrentEpisodeInfo.Path, sizeof TheWorld.CurrentEpisodeInfo.Path, "Ep");
    // The explicit length keeps the zero byte; built from the bare literal, the string would stop
    // at three characters.
    Put("Ep\\Level_003_001", std::string("LVL\0", 4));  // too short to hold anything: an empty level
    // The lift section is what the switch turns into LiftTable[1], giving the release step below
    // something to clear.
    Put("Data\\Ep\\Level_003_001.ini", "[Waypoint 1]\nuin=4\n[Lift 1]\nWaypoint 1=4\n");
    ASSERT_EQ(TheWorld.SwitchLevel(3, 1), 1);
    EXPECT_EQ(Lights::CurrentLevel(), TheWorld.CurrentLevel) << "the light map reads the current level";
    EXPECT_EQ(TheWorld.LiftTable[1].used, 1);

    Hooks.ReleaseLifts();
    EXPECT_EQ(TheWorld.LiftTable[1].used, 0);
    Hooks.FreeLevels();
    EXPECT_EQ(TheWorld.CurrentLevel, nullptr);
    // Level (3, 1) sits at x + 80 * y, here cell 83 of the grid.
    EXPECT_EQ(TheWorld.WorldGrid[3 + 80], nullptr);
    // Set by hand, so that the zero below has to come from the hook.
    TheWorld.CurrentLevelX = 5;
    Hooks.ClearCurrentLevel("");
    EXPECT_EQ(TheWorld.CurrentLevelX, 0);
    EXPECT_EQ(TheWorld.CurrentLevelY, 0);
}

TEST_F(WorldStepsTest, TheWorldTakesTheShellsEpisodeFileAtTheEngineStart) {
    RegisterWorldHooks();
    struct Case {
        const char* shell;  // what the editor's workspace left there
        const char* world;
    } cases[] = {
        {"Levels\\Mine\\episode.ini", "Levels\\Mine\\episode.ini"},
        {"", "Levels\\Castle\\episode.ini"},  // an empty workspace line names nothing
    };
    for (const Case& k : cases) {
        // The stale path matches neither expected value, so each pass proves that the hook wrote
        // the path. In the empty case it also shows that the default replaces the old path.
        std::snprintf(TheWorld.EpisodeIniPath, sizeof TheWorld.EpisodeIniPath, "stale");
        Hooks.ClearCurrentLevel(k.shell);
        EXPECT_STREQ(TheWorld.EpisodeIniPath, k.world) << k.shell;
    }
    // A world made afresh names the default until the shell names another.
    EXPECT_STREQ(std::make_unique<World>()->EpisodeIniPath, "Levels\\Castle\\episode.ini");
}

TEST_F(WorldStepsTest, ActivationReloadsAnimationsAndRetintsTheCurrentLevel) {
    World& w = TheWorld;
    Put("Elements\\Belt0.bmp", SolidBmp(4, 4, 0x806040));
    Put("Elements\\Beltm0.bmp", SolidBmp(4, 4, 0xFFFFFF));
    // Each script declares one surface from a single 4 by 4 picture, hence the surface counts of 1
    // below.
    Put("Elements\\Belt.anm", "*SURFACE Main\n{\n*SIZE 1, 1\n*BITMAP_SIZE 4, 4\n*FILES Belt0\n}\n");
    Put("Elements\\Beltm.anm", "*SURFACE Main\n{\n*SIZE 1, 1\n*BITMAP_SIZE 4, 4\n*FILES Beltm0\n}\n");
    ElementDefs::ParseGroupText(w, "*ELEMENT Belt\n{\n}\n");
    const int i = ElementDefs::FindByName(w, "Belt");
    ElementDefs::LoadGraphics(w, i);
    ElementDef& d = w.ElementDefTable[i];
    // Asserted rather than expected, because the following lines dereference pAnimation.
    ASSERT_EQ(d.hasAnimation, 1);
    ASSERT_EQ(d.pAnimation->SurfaceCount(), 1);

    Level level(0);
    PlacedElement* e = level.AddElement(w, 0, 0, "Belt");
    ASSERT_TRUE(e && (e->flags & PlacedRetint));
    // Pure red over the plain 0x806040 gives the tinted copy a first pixel that can be told from
    // the original's.
    e->colour = 0xFF0000;
    w.CurrentLevel = &level;

    ActivateWorld(w, 0);
    EXPECT_EQ(d.pAnimation->SurfaceCount(), 0) << "released while away";
    // Cleared between the two calls, so the 1 checked below comes from the return and not from the
    // leaving.
    w.RedrawLevel = 0;
    ActivateWorld(w, 1);
    EXPECT_EQ(d.pAnimation->SurfaceCount(), 1) << "loaded again from its kept paths";
    EXPECT_EQ(e->pAnimation, d.pAnimation.get()) << "bound to its definition's animation";
    EXPECT_FALSE(e->flags & PlacedRetint);
    EXPECT_EQ(w.RedrawLevel, 1);
    // The view that draws it makes its tinted copy, once for its tint.
    ElementTints tints;
    tints.Make(w, level);
    tints.Make(w, level);
    EXPECT_EQ(tints.Count(), 1u);
    const Animation* tinted = tints.For(*e);
    // The element keeps pointing at the animation shared through its definition; the tinted copy
    // is a separate object found through ElementTints.
    ASSERT_TRUE(tinted && tinted != e->pAnimation);
    EXPECT_NE(tinted->surfaces[0].surface->Row(0)[0], d.pAnimation->surfaces[0].surface->Row(0)[0]);
    // The level is a local, so the global world must not hold its address once the test returns.
    w.CurrentLevel = nullptr;
}

TEST_F(WorldStepsTest, AStageKeepsTheGraphicsOfWhatItUses) {
    World& w = *world;
    // Ghost gets no picture file, though it is defined below with the others; that makes it the
    // failing load.
    for (const char* n : {"Brick", "Moss", "Back000", "Deck"})
        Put(std::string("Elements\\") + n + ".bmp", SolidBmp(8, 8, 0x808080));
    ElementDefs::ParseGroupText(w,
                                "*ELEMENT Brick\n{\n}\n*ELEMENT Moss\n{\n}\n*ELEMENT Back000\n{\n}\n*ELEMENT "
                                "Deck\n{\n}\n*ELEMENT Ghost\n{\n}\n");
    auto Loaded = [&](const char* n) { return w.ElementDefTable[ElementDefs::FindByName(w, n)].loaded; };
    // Loaded up front, so its 0 at the end shows a release and not merely a picture that was never
    // loaded.
    ElementDefs::LoadGraphics(w, ElementDefs::FindByName(w, "Moss"));
    Level level(0);
    level.AddElement(w, 0, 0, "Brick");
    level.AddElement(w, 25, 0, "Brick");
    level.AddElement(w, 50, 0, "Ghost");  // no graphics anywhere
    w.LiftTable[1].used = 1;
    // Deck is not placed in the level, so the lift's image name is the one thing here that asks
    // for it.
    std::snprintf(w.LiftTable[1].image, sizeof w.LiftTable[1].image, "Deck");
    ElementDefs::ReleaseUnused(w, level);
    EXPECT_EQ(Loaded("Brick"), 1);
    EXPECT_EQ(Loaded("Deck"), 1) << "a lift's image";
    EXPECT_EQ(Loaded("Back000"), 1) << "the background a level without one gets";
    EXPECT_EQ(Loaded("Moss"), 0) << "not in the level: released";
    EXPECT_FALSE(w.ElementDefTable[ElementDefs::FindByName(w, "Moss")].pPicture);
    EXPECT_TRUE(LogHasLine("Not found any graphics:Ghost"));
    // Brick, Ghost, Deck and Back000 tried; Brick's second use was loaded already.
    EXPECT_TRUE(LogHasLine("Elements Loaded: 4"));
}

}  // namespace
