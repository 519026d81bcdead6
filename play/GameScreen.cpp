/*
 * Runs a frame in fixed phases: the rules, the animate pass, the drawing, and a new level picture
 * when one is asked for. The animate pass changes state and uses up random numbers, while the
 * drawing reads the play state as const, so a frame can be run without being drawn. The still part
 * of a level is rendered by the CPU into levelPicture and copied to background, which normal
 * frames only blit before putting the moving things on top. The surfaces belong to the screen,
 * whereas the animations sit in PlayAnims and TheWorld, filled by LoadAnimations and emptied by
 * ReleaseAnimations.
 */
#include "play/GameScreen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Graphics/Bitmap.h"
#include "Engine/Graphics/Blit.h"
#include "Engine/Graphics/D3D.h"
#include "Engine/Graphics/D3DEffects.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Lights.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Graphics/Surface.h"
#include "play/Game.h"
#include "play/Hud.h"
#include "play/ScorePopups.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/ActorDraw.h"
#include "play/actors/Bullets.h"
#include "world/World.h"

namespace {

// One tint for each surface in stars; DrawParticles picks among them with variant & 7, so the
// count has to stay eight.
const uint32_t kStarTints[8] = {0xFF4040, 0x40FF40, 0x4040FF, 0xFF40FF,
                                0x40FFFF, 0xFFFF40, 0xFFFFFF, 0x00FFFF};

// Magenta pixels become transparent in keyed blits. A null surface is accepted because a picture
// may have failed to load.
void KeyMagenta(Surface* s) {
    if (s) Graphics::SetColorKey(s, Graphics::RGBTo16(0xFF00FF));
}

// Where a particle type's pictures lie: frame f (from 1) is the square
// cell of the given size at (x + size * (f - 1), y) of its sheet; the
// sparkle's sheet is the one of its tint.
enum class ParticleSheet : uint8_t { None, Particles, Stars, Explode };
struct ParticleCell {
    ParticleSheet sheet;
    int16_t size, x, y;
};
constexpr int kParticleTypes = 256;

// Types not set here keep the zeroed cell, whose sheet is None, and DrawParticles skips them. Type
// 3 lies in the row at y 10, so its second frame is the square from (5, 10) to (10, 15).
constexpr std::array<ParticleCell, kParticleTypes> ParticleCells() {
    std::array<ParticleCell, kParticleTypes> t{};
    // The round sparks of types 1 to 6, a row each.
    for (int type = 1; type <= 6; ++type) t[type] = {ParticleSheet::Particles, 5, 0, int16_t(5 * (type - 1))};
    t[7] = {ParticleSheet::Particles, 6, 0, 94};
    t[8] = {ParticleSheet::Particles, 6, 0, 89};
    t[9] = {ParticleSheet::Particles, 6, 0, 83};
    t[100] = {ParticleSheet::Stars, 12, 0, 0};
    t[253] = {ParticleSheet::Explode, 16, 400, 32};
    t[254] = {ParticleSheet::Explode, 32, 416, 0};
    t[255] = {ParticleSheet::Explode, 64, 64, 0};
    return t;
}
// By particle type.
constexpr std::array<ParticleCell, kParticleTypes> kParticleCells = ParticleCells();

}  // namespace

GameScreen& TheGameScreen() {
    // Built on the first call and destroyed at program exit, where the destructor releases what is
    // still held.
    static GameScreen screen;
    return screen;
}

GameScreen::~GameScreen() { Release(); }

// Releasing first lets the surfaces be made again without leaking the old ones.
void GameScreen::InitSurface() {
    Release();
    Graphics::CreateSurface(kLevelWidth, kLevelHeight, &background, DDSCAPS_OFFSCREENPLAIN);
    Graphics::LoadSurface("explode.pcx", &explode, 0);
    KeyMagenta(explode);
    Graphics::LoadSurface("Particles.pcx", &particles, 0);
    KeyMagenta(particles);
    Bitmap pic, alpha, mask;
    // All three pictures are needed; if one is missing, the star surfaces stay null and the
    // sparkles are not drawn.
    if (pic.Load("Stars.bmp", 1) && alpha.Load("Starsa.bmp", 1) && mask.Load("Starsm.bmp", 1)) {
        pic.SetAlphaFrom(alpha);
        for (int i = 0; i < 8; ++i) {
            // Each tint starts from a fresh copy, since Colorize works on the bitmap itself and
            // the tints would otherwise pile up.
            Bitmap tinted(pic);
            tinted.Colorize(mask, kStarTints[i]);
            // The key colour given here must be the one KeyMagenta sets, or the transparent parts
            // would show.
            tinted.To16WithKey(0xFF00FF, 0x80);
            Graphics::SurfaceFromBitmap(&tinted, &stars[i], 0);
            KeyMagenta(stars[i]);
        }
    }
    // This picture is in system memory because Prerender locks it and writes its pixels with the
    // CPU.
    Graphics::CreateSurface(kLevelWidth, kLevelHeight, &levelPicture,
                            DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN);
}

void GameScreen::Release() {
    SafeRelease(background);
    SafeRelease(levelPicture);
    SafeRelease(explode);
    SafeRelease(particles);
    for (Surface*& s : stars) SafeRelease(s);
    bossBar.Release();
}

int GameScreen::OnDisplay(Screen*, int) {
    // Asks for a new level picture, which Update makes at the end of its next frame.
    TheWorld.RedrawLevel = 1;
    return 1;
}

int GameScreen::Update() {
    Play p = ThePlay();
    Game::Update(p);
    Game::Animate(p);
    if (drawing) Draw(p, Graphics::DrawTarget());
    // Made after the drawing, so a changed level shows its new picture one frame later. It runs
    // even with drawing off, because the prerender also rebuilds the tile map the rules read.
    if (p.world.RedrawLevel || FrameCount < 2) Prerender(p);
    return 1;
}

void GameScreen::Prerender(Play p) {
    // Returning here leaves RedrawLevel set, so the request waits until there is a level and a
    // surface.
    if (!levelPicture || !p.world.CurrentLevel) return;
    const int64_t t0 = GameClock::Now();
    uint16_t* pixels = nullptr;
    int pitch = 0;
    if (Graphics::LockSurface(levelPicture, &pixels, &pitch) && pixels) {
        view.Prerender(p.world, pixels, pitch);
        // The light goes onto the finished level pixels under the same lock, so it is part of the
        // still picture.
        Lights::ApplySoftware(pixels, pitch);
        Graphics::UnlockSurface(levelPicture);
    }
    p.world.RedrawLevel = 0;
    p.world.PartialRedraw = 0;
    if (background) background->BltFast(0, 0, levelPicture, nullptr, DDBLTFAST_NOCOLORKEY);
    ++prerenders;
    // The rate is 1000 divided by the ticks taken: 25 ticks log 40.
    const int64_t took = GameClock::Now() - t0;
    // A prerender within one clock tick logs an infinite rate.
    LogPrintf("\nPrerender FPS %f\n\n",
              took > 0 ? 1000.0 / double(took) : std::numeric_limits<double>::infinity());
}

void LevelView::Prerender(World& world, uint16_t* pixels, int pitch) {
    Level* level = world.CurrentLevel;
    if (!level || !level->used || !pixels) return;
    // Both caches were made from the old element graphics and would go on serving them; clearing
    // the flag keeps them for the following prerenders.
    if (world.ElementGraphicsChanged) {
        pictures.Clear();
        tints.Clear();
        world.ElementGraphicsChanged = 0;
    }
    level->SortElements();
    // Broken blocks and switches change the elements: the tiles follow at
    // the prerender they asked for.
    level->BuildTileMap();
    // The animations are bound before the tinted copies are made, as those are copies of the
    // animated elements.
    level->BindAnimations(world);
    tints.Make(world, *level);
    level->DrawBackground(world, pictures, pixels, pitch);
}

// The order of the calls is the layering: what is drawn later covers what came before.
void GameScreen::Draw(const Play& p, Surface* target) {
    if (!target) return;
    const World& world = p.world;
    if (background) target->BltFast(0, 0, background, nullptr, DDBLTFAST_NOCOLORKEY);
    // The effects, the light map and every sprite pass share one scene.
    D3DDevice* device = Graphics::Display.pD3DDevice;
    // The result is remembered so that EndScene is called only for a scene that really began;
    // without a device the plain blits still go ahead.
    const bool scene = device && device->BeginScene();
    DrawD3DEffects(target);
    if (const Level* level = world.CurrentLevel) {
        level->DrawAnimatedElements(world, view.tints, target);
        level->DrawItems(world, target, p.stage.Frame);
        level->DrawLifts(world, target);
    }
    Game::DrawBossHealth(p, bossBar, target);
    Game::DrawHazards(p, target);
    Game::DrawBonusItems(p, target);
    Game::DrawCreatures(p, target);
    Game::DrawBullets(p, target);
    Game::DrawBubbles(p, target);
    Game::DrawLostHearts(p, target);
    Lights::DrawD3D(target);
    Game::DrawParticles(target, particles, explode, stars);
    ScorePopups::Draw(p.stage, target);
    Hud::Draw(p, target);
    if (scene) device->EndScene();
}

namespace Game {

// Several steps share one random cursor, so moving, adding or leaving out a step shifts the random
// numbers of those after it.
void Animate(Play p) {
    // In the drawing's order: the random draws, sounds and particles of
    // each step come as the frame shows them.
    StepD3DEffects();
    if (Level* level = p.world.CurrentLevel) level->AnimateElements(p.world);
    AnimateBonusItems(p);
    AnimateCreatures(p);
    AnimateBullets(p);
    AnimateBubbles(p);
    AnimateLostHearts(p);
    Lights::StepD3D();
    ScorePopups::Update(p.stage);
    Hud::Animate(p);
}

}  // namespace Game

namespace Game {

void LoadAnimations() {
    // The slots are released before they are cleared, so nothing leaks.
    Blit::ReleaseSprites();
    PlayAnims.FireSprite = Blit::LoadSprite("Fire");
    PlayAnims.IceSprite = Blit::LoadSprite("Ice");
    PlayAnims.WaterStreamSprite = Blit::LoadSprite("WaterStream");
    if (!PlayAnims.Retort) PlayAnims.Retort = std::make_unique<Animation>();
    PlayAnims.Retort->Load("Animation\\Retorts\\", "Animation\\Retorts\\Animation.anm");
    // The heroes' own attacks and the heroes themselves stay for the whole
    // game; the monsters' pictures come with each stage.
    static const char kHeroBullets[3][40] = {"Animation\\Bullets\\Bullet_Fire.anm",
                                             "Animation\\Bullets\\Bullet_Ice.anm",
                                             "Animation\\Bullets\\Bullet_Lightning.anm"};
    for (int i = 0; i < 3; ++i) {
        // Slots 8, 9 and 10 hold fire, ice and lightning, in the order of the file table.
        // Assigning a new object frees the one from the last load.
        auto& anim = PlayAnims.Bullets[8 + i];
        anim = std::make_unique<Animation>();
        anim->Load("Animation\\Bullets\\", kHeroBullets[i]);
    }
    static const char kHeroDirs[2][32] = {"Animation\\Creatures\\Hero1\\", "Animation\\Creatures\\Hero2\\"};
    for (int i = 0; i < 2; ++i) {
        // Relies on the second hero's kind directly following KindHero1.
        auto& anim = PlayAnims.Creatures[KindHero1 + i];
        char path[96];
        std::snprintf(path, sizeof path, "%sAnimation.ANM", kHeroDirs[i]);
        anim = std::make_unique<Animation>();
        anim->Load(kHeroDirs[i], path);
    }
    // Every item's picture by number; a number without a file stays empty.
    for (int i = 0; i < kItemAnimations; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "Animation\\Items\\Item_%03d.ANM", i);
        auto anim = std::make_unique<Animation>();
        // A failed load stores null, which the animating and drawing code tests for. Item 7 reads
        // Item_007.ANM.
        TheWorld.ItemAnimations[i] = anim->Load("Animation\\Items\\", path) ? std::move(anim) : nullptr;
    }
    ItemDefs::Load(TheWorld);
}

void ReleaseAnimations() {
    Blit::ReleaseSprites();
    // The sprites behind these handles are gone, so the handles are zeroed along with them.
    PlayAnims.FireSprite = PlayAnims.IceSprite = PlayAnims.WaterStreamSprite = 0;
    for (auto& a : PlayAnims.Creatures) a.reset();
    for (auto& a : PlayAnims.Bullets) a.reset();
    PlayAnims.Retort.reset();
    for (auto& a : TheWorld.ItemAnimations) a.reset();
}

// Only the first boss found gets a bar, since the loop ends after drawing it. A boss with 0 hit
// points still shows an empty bar; one below 0 is passed over.
void DrawBossHealth(const Play& p, ProgressBar& bar, Surface* target) {
    for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i) {
        const Creature& c = p.stage.Creatures[i];
        if (c.kind != KindBoss || c.hitPoints < 0) continue;
        // The bar's pictures are built when a boss first appears; the bar belongs to the screen,
        // which releases it.
        if (!bar.built) bar.Build();
        const int hit = p.world.Constants.creatures[KindBoss].hit;
        // A ratio of floats: integer division would leave the bar empty.
        const float fraction = hit > 0 ? float(c.hitPoints) / float(hit) : 0.0f;
        bar.DrawEmpty(144, 40, target);
        bar.DrawFilled(144, 40, fraction, target);
        return;
    }
}

void DrawParticles(Surface* target, Surface* particles, Surface* explode, Surface* const stars[8]) {
    if (!target) return;
    for (const Particle& q : Particles) {
        // The type is checked before it indexes the table, and frame 0 shows nothing because
        // frames count from 1.
        if (q.type <= 0 || q.type >= kParticleTypes || q.frame == 0) continue;
        const ParticleCell& cell = kParticleCells[q.type];
        // The order has to follow ParticleSheet, whose value is the index. Masking keeps the tint
        // in range: variant 10 uses stars[2].
        Surface* const sheets[] = {nullptr, particles, stars[q.variant & 7], explode};
        Surface* sheet = sheets[int(cell.sheet)];
        if (!sheet) continue;
        // Frame 3 of type 253 starts at 400 + 16 * 2 = 432, so the cell spans 432 to 448 across
        // and 32 to 48 down.
        const int left = cell.x + cell.size * (q.frame - 1);
        RECT r{left, cell.y, left + cell.size, cell.y + cell.size};
        int x = int(q.x), y = int(q.y);
        // BltFast does no clipping of its own, so position and source are trimmed first, and a
        // particle wholly outside is skipped.
        if (!Graphics::ClipBlit(&x, &y, &r)) continue;
        target->BltFast(x, y, sheet, &r, DDBLTFAST_SRCCOLORKEY);
    }
}

void AnimateLostHearts(Play p) {
    // The hearts share the animation of item 80, while each keeps its own place in it; without the
    // picture they are neither stepped nor drawn.
    Animation* heart = p.world.ItemAnimations[80].get();
    if (!heart) return;
    for (LostHeart& h : p.stage.LostHearts)
        if (h.used) heart->Update(&h.anim, "Rotation", 1);
}

void DrawLostHearts(const Play& p, Surface* target) {
    const Animation* heart = p.world.ItemAnimations[80].get();
    if (!heart) return;
    for (const LostHeart& h : p.stage.LostHearts)
        if (h.used) Blit::DrawAnimFrame(target, heart, &h.anim, int(h.x), int(h.y), 4, 1, 0);
}

namespace {

// Each slot bobs with its own period of 2e frames: the rise of slot i now.
int BonusBob(int slot, int frame) {
    // Falls and rises in turn, without a jump at the turns. Slot 2 has e = 52: the rise is 10 at
    // frame 0, 0 at frame 52, 1 at frame 60 and 10 again at frame 104. Slots 16 apart move in
    // step.
    const int e = (slot % 16) + 50, q = frame / e, r = frame % e;
    return ((q & 1) ? r : e - r) / 5;
}

}  // namespace

void AnimateBonusItems(Play p) {
    Stage& stage = p.stage;
    const int frame = int(stage.Frame);
    for (int i = 0; i < kMaxBonusItems; ++i) {
        BonusItem& b = stage.BonusItems[i];
        if (b.item == 0) continue;
        // A number past the table has no animation, but its sparks still appear.
        Animation* anim = b.item < kItemAnimations ? p.world.ItemAnimations[b.item].get() : nullptr;
        // The same bob as in DrawBonusItems, so the sparkles follow the item where it is drawn.
        const int x = b.x, y = b.y - BonusBob(i, frame);
        if (anim) anim->Update(&b.anim, "Rotation", 1);
        if (b.effect != 0) {
            // The spark rises from the item's own place, not the bobbed one.
            const int k = RandomDraw(RandomCursor) % 3;
            if (Particle* s = AddParticle(x, b.y - 40, 4 + k, 0)) {
                // Each speed is -1, 0 or 1, and the start is moved 20 pixels along it: with vx 1
                // the spark begins 15 to 24 pixels to the right.
                s->vx = float(PortableRand() % 3 - 1);
                s->vy = float(PortableRand() % 3 - 1);
                s->x += float(RandomDraw(RandomCursor) % 10) + 20 * s->vx - 5;
                s->y += float(RandomDraw(RandomCursor) % 10) + 20 * s->vy - 5;
            }
        } else if (frame % 8 == 0) {
            // The sparkle lands in a 48 by 48 box, from x - 24 to x + 23 and from y - 48 to y - 1.
            // Separate statements keep the two draws in order.
            const int sx = x - 24 + RandomDraw(RandomCursor) % 48;
            const int sy = y - 48 + RandomDraw(RandomCursor) % 48;
            AddSparkle(sx, sy);
        }
    }
}

void DrawBonusItems(const Play& p, Surface* target) {
    const Stage& stage = p.stage;
    for (int i = 0; i < kMaxBonusItems; ++i) {
        const BonusItem& b = stage.BonusItems[i];
        if (b.item == 0 || b.item >= kItemAnimations) continue;
        // Only the height is shifted for drawing; the item's own y is left alone, so the bob does
        // not add up from frame to frame.
        if (const Animation* anim = p.world.ItemAnimations[b.item].get())
            Blit::DrawAnimFrame(target, anim, &b.anim, b.x, b.y - BonusBob(i, int(stage.Frame)), 7, 1, 0);
    }
}

}  // namespace Game
