// The game screen's drawing steps: particles from their sheets by type,
// the bonus items' bobbing, the boss bar.

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "Engine/Core/DataFile.h"
#include "Engine/Graphics/Blit.h"
#include "Engine/Graphics/D3D.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Graphics/Surface.h"
#include "Engine/Shell/Hooks.h"
#include "play/GameScreen.h"
#include "play/PlayHooks.h"
#include "play/Session.h"
#include "play/actors/Creatures.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/PlayReset.h"

namespace {

class GameScreenTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
        target = Graphics::DrawTarget();
        ASSERT_NE(target, nullptr);
        // A black target lets the tests read 0 as "nothing drawn here".
        target->ColorFill(nullptr, 0);
        ClearParticles();
    }
    void TearDown() override {
        // The sheets are released while Graphics is still up. SafeRelease works on the array's own
        // pointers, and indexes a test didn't use are still null.
        for (Surface*& s : sheets) SafeRelease(s);
        ClearParticles();
        Graphics::Release();
        PlayTest::TearDown();
    }
    // A sheet filled with one colour per sheet.
    Surface* Sheet(int i, int w, int h, uint16_t colour) {
        // Each index is for one sheet per test, as the pointer stored here is what TearDown
        // releases. Valid indexes are 0 to 9.
        Graphics::CreateSurface(unsigned(w), unsigned(h), &sheets[i], DDSCAPS_OFFSCREENPLAIN);
        sheets[i]->ColorFill(nullptr, colour);
        // The key differs from the fill colours in use, so no pixel of a sheet is see-through.
        sheets[i]->SetColorKey(0xF81F);
        return sheets[i];
    }
    // Reads the 16-bit pixel without a bounds check; callers keep x and y on the 800 x 600 target.
    uint16_t At(int x, int y) const { return target->Row(y)[x]; }
    Surface* target = nullptr;
    Surface* sheets[10] = {};
};

TEST_F(GameScreenTest, ParticlesComeFromTheirSheetsAndVariantSevenIsTheCyanStar) {
    Surface* particles = Sheet(0, 64, 100, 0x1111);
    Surface* explode = Sheet(1, 1024, 64, 0x2222);
    Surface* stars[8];
    // Together with the two sheets above this uses all ten indexes. The colour carries the star's
    // number, so 0x3007 on the target proves that sheet 7 was read.
    for (int i = 0; i < 8; ++i) stars[i] = Sheet(2 + i, 96, 12, uint16_t(0x3000 + i));
    struct Case {
        int type, frame, variant, x, y;
        uint16_t expect;  // at (x + 1, y + 1); 0 = nothing drawn
    } cases[] = {
        {1, 1, 0, 10, 10, 0x1111},    {9, 2, 0, 40, 10, 0x1111},  {100, 1, 7, 70, 10, 0x3007},
        {255, 1, 0, 100, 10, 0x2222}, {0, 1, 0, 200, 10, 0},      {3, 0, 0, 230, 10, 0},
        {42, 1, 0, 260, 10, 0},       {1, 1, 0, -2, 300, 0x1111},
    };
    // All particles are added first and drawn by one call, so the cases lie apart and none covers
    // the pixel probed for another.
    for (const Case& k : cases) {
        Particle* q = AddParticle(k.x, k.y, k.type, k.frame);
        ASSERT_NE(q, nullptr);
        // Set again after adding, so that the drawing meets exactly the case's values, whatever
        // AddParticle made of them.
        q->type = int16_t(k.type);  // a type-0 particle, as left by a rule
        q->frame = int16_t(k.frame);
        q->variant = uint8_t(k.variant);
    }
    Game::DrawParticles(target, particles, explode, stars);
    // The particle at x -2 is partly off the target. Its probe column, -1, is moved to 0, where
    // the visible rest of the picture has to show.
    for (const Case& k : cases) EXPECT_EQ(At(k.x + 1 < 0 ? 0 : k.x + 1, k.y + 1), k.expect) << k.type;
}

// Each sheet's pixels name their sheet and place, so a drawn pixel tells
// which cell of which sheet it came from.
TEST_F(GameScreenTest, EachParticleTypeDrawsItsFramesCellOfItsSheet) {
    auto coded = [&](int i, int w, int h, int base) {
        Surface* s = Sheet(i, w, h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s->Row(y)[x] = uint16_t(base + 1 + x + y * w);
        return s;
    };
    Surface* particles = coded(0, 64, 100, 10000);
    Surface* explode = coded(1, 512, 64, 20000);
    Surface* stars[8];
    for (int i = 0; i < 8; ++i) stars[i] = coded(2 + i, 96, 12, 1200 * i);
    enum { Small, Star, Big };
    struct Case {
        int type, frame, variant, sheet, cellX, cellY, size;
    } cases[] = {
        {1, 1, 0, Small, 0, 0, 5},     {6, 3, 0, Small, 10, 25, 5},  {7, 2, 0, Small, 6, 94, 6},
        {8, 1, 0, Small, 0, 89, 6},    {9, 4, 0, Small, 18, 83, 6},  {100, 2, 3, Star, 12, 0, 12},
        {253, 1, 0, Big, 400, 32, 16}, {254, 2, 0, Big, 448, 0, 32}, {255, 2, 0, Big, 128, 0, 64},
    };
    for (const Case& k : cases) {
        const Surface* sheet = k.sheet == Small ? particles : k.sheet == Star ? stars[k.variant] : explode;
        auto from = [&](int dx, int dy) { return sheet->Row(k.cellY + dy)[k.cellX + dx]; };
        ClearParticles();
        target->ColorFill(nullptr, 0);
        Particle* q = AddParticle(100, 200, k.type, k.frame);
        ASSERT_NE(q, nullptr);
        q->variant = uint8_t(k.variant);
        Game::DrawParticles(target, particles, explode, stars);
        EXPECT_EQ(At(100, 200), from(0, 0)) << k.type;
        EXPECT_EQ(At(100 + k.size - 1, 200 + k.size - 1), from(k.size - 1, k.size - 1)) << k.type;
        EXPECT_EQ(At(100 + k.size, 200), 0) << k.type;
        EXPECT_EQ(At(100, 200 + k.size), 0) << k.type;
    }
}

TEST_F(GameScreenTest, BonusItemsBobWithPeriodsOfTwiceFiftyPlusTheirSlot) {
    // A one-cell item picture of 2 x 2 pixels, found on the target by colour.
    auto anim = std::make_unique<Animation>();
    AnimSurface& cell = anim->surfaces.emplace_back();
    Graphics::CreateSurface(2, 2, &cell.surface, DDSCAPS_OFFSCREENPLAIN);
    cell.surface->ColorFill(nullptr, 0x07E0);
    cell.surface->SetColorKey(0xF81F);
    cell.columns = cell.rows = 1;
    cell.cellWidth = cell.cellHeight = 2;
    AnimSequence& rotation = anim->sequences.emplace_back();
    rotation.frames.resize(1);
    std::strcpy(rotation.name, "Rotation");
    world->ItemAnimations[5] = std::move(anim);
    auto drawnRow = [&](int slot, uint32_t frame) {
        *stage = Stage{};
        stage->BonusItems[slot].item = 5;
        stage->BonusItems[slot].x = 300;
        stage->BonusItems[slot].y = 300;
        stage->Frame = frame;
        target->ColorFill(nullptr, 0);
        Game::AnimateBonusItems(P());
        Game::DrawBonusItems(P(), target);
        for (int y = 0; y < 600; ++y)
            if (At(300, y) == 0x07E0) return y;
        return -1;
    };
    for (int slot : {0, 15}) {
        const uint32_t period = uint32_t(2 * (slot + 50));
        int lowest = 1000, highest = -1;
        for (uint32_t f = 1; f <= period; ++f) {
            const int row = drawnRow(slot, f);
            ASSERT_GE(row, 0) << slot << " " << f;
            EXPECT_EQ(row, drawnRow(slot, f + period)) << slot << " " << f;
            lowest = std::min(lowest, row);
            highest = std::max(highest, row);
        }
        // It rises and sinks by its period's tenth.
        EXPECT_EQ(highest - lowest, (slot + 50) / 5) << slot;
    }
    world->ItemAnimations[5].reset();
}

// A one-cell animation of 2 x 2 pixels in colour, its one sequence "Rotation".
std::unique_ptr<Animation> TwoPixelPicture(uint16_t colour) {
    auto anim = std::make_unique<Animation>();
    AnimSurface& cell = anim->surfaces.emplace_back();
    Graphics::CreateSurface(2, 2, &cell.surface, DDSCAPS_OFFSCREENPLAIN);
    cell.surface->ColorFill(nullptr, colour);
    cell.surface->SetColorKey(0xF81F);
    cell.columns = cell.rows = 1;
    cell.cellWidth = cell.cellHeight = 2;
    AnimSequence& rotation = anim->sequences.emplace_back();
    rotation.frames.resize(1);
    std::strcpy(rotation.name, "Rotation");
    return anim;
}

TEST_F(GameScreenTest, PlacedItemsAreDrawnCentredAndRaisedByTheirBobbing) {
    world->ItemAnimations[5] = TwoPixelPicture(0x07E0);
    world->ItemDefCount = 2;
    ItemDef& def = world->ItemDefTable[1];
    def.kind = 1;
    def.NUMBER = 5;
    struct Case {
        int fly, frame, visible;
        int top;  // the first row drawn at x 300; -1 none
    } cases[] = {
        {0, 0, 1, 299},   // centred on (300, 300)
        {2, 0, 1, 289},   // period 20: 20 / 2 pixels up at the start
        {2, 20, 1, 299},  // down again after one period
        {2, 25, 1, 297},  // rising: 5 / 2 pixels up
        {0, 0, 0, -1},    // hidden
    };
    for (const Case& k : cases) {
        def.FLY = k.fly;
        ItemInstance& it = level->items[0];
        it = ItemInstance{};
        it.kind = 1;
        it.visible = k.visible;
        it.x = 300.7f;
        it.y = 300.2f;
        it.StepAnimation(*world);
        target->ColorFill(nullptr, 0);
        level->DrawItems(*world, target, k.frame);
        int top = -1;
        for (int y = 0; y < 600 && top < 0; ++y)
            if (At(300, y) == 0x07E0) top = y;
        EXPECT_EQ(top, k.top) << k.fly << " " << k.frame;
        if (top >= 0) {
            EXPECT_EQ(At(299, top + 1), 0x07E0) << "two pixels wide, from x 299";
        }
    }
    world->ItemAnimations[5].reset();
}

// The view keeps the element pictures it resampled: once the world says its
// definitions' graphics changed (a reload, a new episode) or is a fresh world
// in the same record, it draws from the new ones.
TEST_F(GameScreenTest, TheViewDrawsNewElementGraphicsOnceTheWorldSaysTheyChanged) {
    auto Solid = [](uint8_t red, uint8_t blue) {
        auto pic = std::make_unique<Bitmap>(50u, 50u, 32u);
        for (size_t p = 0; p < pic->size; p += 4) {
            pic->pixels[p] = blue;
            pic->pixels[p + 1] = 0;
            pic->pixels[p + 2] = red;
            pic->pixels[p + 3] = 255;
        }
        return pic;
    };
    auto Block = [&](World& w, uint8_t red, uint8_t blue) {
        ElementDefs::ParseGroupText(w, "*ELEMENT Block\n{\n}\n");
        const int i = ElementDefs::FindByName(w, "Block");
        w.ElementDefTable[i].pPicture = Solid(red, blue);
        w.ElementDefTable[i].loaded = 1;
        return i;
    };
    constexpr uint16_t kBlue = 0x001F, kRed = 0xF800;
    auto w = std::make_unique<World>();
    std::vector<uint16_t> picture(size_t(kLevelWidth) * kLevelHeight, 0);
    for (const bool freshWorld : {false, true}) {
        SCOPED_TRACE(freshWorld ? "a fresh world" : "the world's notice");
        *w = World();
        const int i = Block(*w, 0, 255);
        Level lvl(0);
        PlacedElement* e = lvl.AddElement(*w, 100, 100, "Block");
        ASSERT_TRUE(e);
        e->w = e->h = 25;  // resampled, so drawn from the view's pictures
        w->CurrentLevel = &lvl;
        LevelView view;
        view.Prerender(*w, picture.data(), kLevelWidth);
        ASSERT_EQ(picture[110 * kLevelWidth + 110], kBlue);

        if (freshWorld) {
            *w = World();
            ASSERT_EQ(Block(*w, 255, 0), i) << "the same slot";
        } else {
            w->ElementDefTable[i].pPicture = Solid(255, 0);
            w->ElementGraphicsChanged = 1;  // what a graphics load or release says
        }
        w->CurrentLevel = &lvl;
        view.Prerender(*w, picture.data(), kLevelWidth);
        EXPECT_EQ(picture[110 * kLevelWidth + 110], kRed);
        EXPECT_EQ(w->ElementGraphicsChanged, 0) << "taken by the view";
        w->CurrentLevel = nullptr;
    }
}

TEST_F(GameScreenTest, TheLevelPictureIsBuiltOnTheFirstUpdateAfterShowingAndWhenAsked) {
    // No game running: a running game's frame would clear the request
    // before the screen reads it.
    playtest::ResetPlayState();
    GameScreen screen;
    screen.InitSurface();
    TheWorld.CurrentLevel = level.get();
    struct Case {
        int frameCount, redraw, built;
    } cases[] = {{1, 0, 1}, {2, 0, 0}, {7, 0, 0}, {7, 1, 1}};  // the count the update sees
    for (const Case& k : cases) {
        screen.FrameCount = k.frameCount;
        TheWorld.RedrawLevel = k.redraw;
        const int before = screen.prerenders;
        screen.Update();
        EXPECT_EQ(screen.prerenders - before, k.built) << k.frameCount << " " << k.redraw;
        EXPECT_EQ(TheWorld.RedrawLevel, 0);
    }
    EXPECT_FALSE(Graphics::Display.pD3DDevice->InScene()) << "the frame's scene is closed";
    TheWorld.CurrentLevel = nullptr;
    screen.Release();
}

// The spark of an item with an effect starts 40 pixels above the item's
// own place, whatever its bobbing: at frame 100 slot 0 is drawn 10 higher.
TEST_F(GameScreenTest, AnEffectItemsSparkRisesFromItsOwnPlace) {
    for (uint32_t frame : {100u, 125u, 150u}) {
        ClearParticles();
        *stage = Stage{};
        BonusItem& b = stage->BonusItems[0];
        b.item = 5;
        b.effect = 1;
        b.x = 300;
        b.y = 300;
        stage->Frame = frame;
        Game::AnimateBonusItems(P());
        const Particle* spark = nullptr;
        for (const Particle& q : Particles)
            if (q.type >= 4 && q.type <= 6) spark = &q;
        ASSERT_NE(spark, nullptr) << frame;
        // What is left of the spread once the speed's share is taken off.
        const float restX = spark->x - 20 * spark->vx + 5 - 300;
        const float restY = spark->y - 20 * spark->vy + 5 - (300 - 40);
        EXPECT_TRUE(restX >= 0 && restX <= 9) << frame << " " << restX;
        EXPECT_TRUE(restY >= 0 && restY <= 9) << frame << " " << restY;
    }
}

TEST_F(GameScreenTest, TheBossBarIsEmptyAtZeroAndAbsentWithoutABoss) {
    ProgressBar bar;
    world->Constants.creatures[KindBoss].hit = 0;  // would divide by zero
    Game::DrawBossHealth(P(), bar, target);
    EXPECT_EQ(bar.built, 0) << "no boss: no bar";
    // With no hit points left as well, the bar's share would be 0 / 0; it still has to be built.
    Put(5, KindBoss, 400, 300).hitPoints = 0;
    Game::DrawBossHealth(P(), bar, target);
    EXPECT_EQ(bar.built, 1);
    bar.Release();
}

}  // namespace

namespace {

TEST_F(GameScreenTest, LoadingTheSharedPicturesAgainReusesTheSpriteSlots) {
    if (!std::filesystem::exists(wmtest::ShippedPack())) GTEST_SKIP() << "no pack built";
    ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
    Game::LoadAnimations();
    EXPECT_NE(PlayAnims.FireSprite, 0);
    EXPECT_NE(PlayAnims.WaterStreamSprite, 0);
    const int next = SpriteSheets.NextSpriteSlot;
    Game::LoadAnimations();  // as on re-activation: the old sheets go first
    EXPECT_EQ(SpriteSheets.NextSpriteSlot, next);
    EXPECT_EQ(PlayAnims.FireSprite, 1);
    Game::ReleaseAnimations();
    EXPECT_EQ(SpriteSheets.NextSpriteSlot, 1);
    DataSources.Clear();
}

// The heroes and their own fire, ice and lightning come with the game and
// stay when a stage loads only its monsters' pictures.
TEST_F(GameScreenTest, TheHeroesAndTheirAttacksStayAcrossStageLoads) {
    if (!std::filesystem::exists(wmtest::ShippedPack())) GTEST_SKIP() << "no pack built";
    ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
    Game::LoadAnimations();
    auto empty = std::make_unique<Stage>();  // no monsters listed
    Creatures::LoadAnimations(*world, *empty);
    for (int kind : {KindHero1, KindHero2}) {
        ASSERT_TRUE(PlayAnims.Creatures[kind]) << kind;
        EXPECT_GT(PlayAnims.Creatures[kind]->SurfaceCount(), 0) << kind;
    }
    for (int kind : {8, 9, 10}) EXPECT_TRUE(PlayAnims.Bullets[kind]) << kind;
    Game::ReleaseAnimations();
    for (int kind : {8, 9, 10}) EXPECT_FALSE(PlayAnims.Bullets[kind]) << kind;
    DataSources.Clear();
}

// Switched away, a game in progress lets its pictures go; switched back, it
// reads them again and draws the level picture before the next frame.
TEST_F(GameScreenTest, SwitchingAwayAndBackReloadsThePicturesAndRedrawsTheLevel) {
    if (!std::filesystem::exists(wmtest::ShippedPack())) GTEST_SKIP() << "no pack built";
    ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
    const ShellHooks saved = Hooks;
    RegisterPlayHooks();
    GameScreen& screen = TheGameScreen();
    screen.InitSurface();
    TheWorld.CurrentLevel = level.get();
    TheSession.GameStarted = 1;
    Game::LoadAnimations();

    Hooks.ActivateGame(0);
    EXPECT_FALSE(PlayAnims.Retort);
    EXPECT_FALSE(PlayAnims.Creatures[KindHero1]);
    const int before = screen.prerenders;
    Hooks.ActivateGame(1);
    EXPECT_TRUE(PlayAnims.Retort);
    EXPECT_TRUE(PlayAnims.Creatures[KindHero1]);
    EXPECT_TRUE(PlayAnims.Bullets[8]);
    EXPECT_EQ(screen.prerenders, before + 1);

    TheSession.GameStarted = 0;
    Game::ReleaseAnimations();
    screen.Release();
    TheWorld.CurrentLevel = nullptr;
    Hooks = saved;
    DataSources.Clear();
}

}  // namespace
