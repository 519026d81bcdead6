// Special bubbles and what they leave: the letter and hazard bubbles that
// come in through the vents, the water streams that run along the floors
// and wash monsters away, the fire and ice cells that fall and spread, the
// lightning kill, the particle burst and the letters' fireworks.

#include "play/actors/BubbleHazards.h"

#include <cmath>
#include <cstdlib>

#include "Engine/Core/Input.h"
#include "Engine/Core/Random.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Sound/Sound.h"
#include "platform/KeyCodes.h"
#include "play/Bonus.h"
#include "play/Counts.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/Bullets.h"
#include "play/actors/Creatures.h"
#include "world/World.h"

namespace {

// After a letter comes in at frame 1000 the next one is barred through frame 1100, so 1101 is the
// earliest.
constexpr int kLetterGapFrames = 100;
// Each waiting letter draws 0 to 249 and comes when the draw is below its chance: a chance of 25
// is one in ten per frame, and 250 or more is certain.
constexpr int kLetterOdds = 250;
// In frames. A cell made by spreading also starts with the full 500, so a patch lasts longer than
// the cell that began it.
constexpr int kHazardLife = 500;
// Each new cell gets one less, so a chain runs 3, 2, 1, 0: at most four cells each way from a
// popped bubble.
constexpr int kHazardSpread = 3;
// In pixels, compared with a monster's feet after the stream has carried it to its head.
constexpr int kDrownBelowY = 460;

// "bullet_hero": the bubble's size and float speed.
const BulletParams& BubbleParams(const World& world) { return world.Constants.bullets[BulletHero]; }

bool InGrid(int column, int row) {
    return column >= 0 && column < kLevelColumns && row >= 0 && row < kLevelRows;
}

// What the stage keeps per hazard bubble kind, and how it comes.
struct SpecialKind {
    BubbleSpecial kind;
    // Most bubbles of the kind counted at once. The count rises at the spawn and falls in the
    // matching release function, so the two must stay in step.
    int cap;
    // Pointers to members let one loop in UpdateSpecialBubbleSpawns serve all four kinds, each
    // with its own fields in Stage. A frequency of 0 turns timed arrivals off.
    int16_t Stage::*frequency;
    int Stage::*nextFrame;
    int Stage::*count;
    int key;
    const char* addSound;
};

// Letters are not listed, since they come by chance and have no cap or count.
const SpecialKind kSpecialKinds[] = {
    {SpecialWater, 5, &Stage::WaterBubbleFreq, &Stage::FirstWaterFrame, &Stage::WaterBubbleCount, DIK_V,
     "Effects.AddWater"},
    {SpecialLightning, 5, &Stage::LightningBubbleFreq, &Stage::FirstLightningFrame,
     &Stage::LightningBubbleCount, DIK_M, "Effects.AddLightning"},
    {SpecialFire, 4, &Stage::FireBubbleFreq, &Stage::FirstFireFrame, &Stage::FireBubbleCount, DIK_O,
     "Effects.AddFire"},
    {SpecialIce, 4, &Stage::IceBubbleFreq, &Stage::FirstIceFrame, &Stage::IceBubbleCount, DIK_L,
     "Effects.AddIce"},
};

// The hero's creature faces left: the way a popped stream or bolt is given.
int FacesLeft(const Stage& stage, int hero) {
    // The hero number must be 1 or 2, as it picks the creature slot. Water reads the result as a
    // stream direction, where 1 is right, so a hero facing right gets 0 and the stream runs left.
    return (stage.Creatures[hero - 1].facing & kFacingRight) ? 0 : 1;
}

// The first free cell of the table takes it; a full table drops it.
void AddCell(FloorHazard* table, int column, int row, int direction, int spread, int life) {
    // A life of 0 marks a free slot. UpdateCells calls this while walking the same table, so a
    // cell put in a later slot is already updated in the same pass, and one in an earlier slot
    // waits for the next frame.
    for (int i = 0; i < kMaxFloorHazards; ++i) {
        FloorHazard& h = table[i];
        if (h.life != 0) continue;
        h = FloorHazard{};
        h.life = uint16_t(life);
        h.column = uint8_t(column);
        h.row = uint8_t(row);
        h.spread = uint8_t(spread);
        h.direction = uint8_t(direction);
        return;
    }
}

// A popped fire or ice bubble drops two cells side by side, one spreading
// each way, when its tile is open.
void DropCells(FloorHazard* table, const Play& p, const Bubble& b) {
    int column, row;
    // A bubble popped outside the grid or inside a solid tile still had its sound and count, but
    // leaves no cells.
    if (!PixelToTile(int(b.x), int(b.y), column, row) || TileSolidAt(p.world, row, column)) return;
    AddCell(table, column, row, 0, kHazardSpread, kHazardLife);
    AddCell(table, column + 1, row, 1, kHazardSpread, kHazardLife);
}

void ReleaseNothing(Play, Bubble&, int) { FXPlaySound("Effects.Pop"); }

void ReleaseWater(Play p, Bubble& b, int hero) {
    FXPlaySound("Effects.PopWater");
    // Frees a place under the kind's cap, so that UpdateSpecialBubbleSpawns can bring another.
    --p.stage.WaterBubbleCount;
    CountUp(p.session.Counters.waterPops);
    WaterStreams::Start(p.stage, int(b.x), int(b.y), FacesLeft(p.stage, hero),
                        p.stage.Creatures[hero - 1].kind);
}

void ReleaseLightning(Play p, Bubble& b, int hero) {
    FXPlaySound("Effects.PopLightning");
    --p.stage.LightningBubbleCount;
    CountUp(p.session.Counters.lightningPops);
    Game::FireBullet(p, b, BulletLightning, FacesLeft(p.stage, hero));
}

void ReleaseFire(Play p, Bubble& b, int) {
    FXPlaySound("Effects.PopFire");
    --p.stage.FireBubbleCount;
    CountUp(p.session.Counters.firePops);
    DropCells(p.stage.FireHazards, p, b);
}

void ReleaseLetter(Play p, Bubble& b, int hero) {
    FXPlaySound("Effects.PopLetter");
    // The remainder keeps the index within the six letters. No stage count is lowered, because
    // letters have none.
    Game::CollectLetter(p, p.session.Heroes[hero - 1], b.letter % 6);
}

void ReleaseIce(Play p, Bubble& b, int) {
    FXPlaySound("Effects.PopIce");
    --p.stage.IceBubbleCount;
    CountUp(p.session.Counters.icePops);
    DropCells(p.stage.IceHazards, p, b);
}

// By the bubble's special kind.
void (*const kRelease[kBubbleSpecials])(Play, Bubble&, int) = {
    ReleaseNothing, ReleaseWater, ReleaseLightning, ReleaseFire, ReleaseLetter, ReleaseIce};

void Drown(Play p, Creature& monster) {
    FXPlaySound("Effects.DrownMonster");
    CountUp(p.session.Counters.drowned);
    Bonus::FromMonster(p, monster, 7000, 49);
}

// The creatures a stream cell touches are in water; heroes on their feet
// and monsters are carried to the head, and monsters drown low down or
// when the stream is leaving.
void WashCell(Play p, int column, int row, int headX, int headY, bool leaving) {
    // A creature's y is its feet, so the cell is measured from a point 24 pixels down instead of
    // its middle. Contact is less than 25 pixels on both axes: with cx at 252, an x of 276 touches
    // and 277 does not.
    const float cx = float(column * kTileSize + 12), cy = float(row * kTileSize + 24);
    for (int i = 0; i < kMaxCreatures; ++i) {
        Creature& c = p.stage.Creatures[i];
        if (c.kind == KindFree || std::fabs(c.x - cx) >= 25 || std::fabs(c.y - cy) >= 25) continue;
        c.inWater = 1;
        if (IsHero(c)) {
            // A hero who jumps or is thrown by a springboard is wet but not carried, which lets
            // him get out of the stream.
            if (c.action != ACT_JUMP && c.action != ACT_SPRUNG) {
                c.x = float(headX);
                c.y = float(headY);
            }
            continue;
        }
        // A leaving stream has its head below the level, so its monsters are not moved there but
        // drown where they are.
        if (!leaving) {
            c.x = float(headX);
            c.y = float(headY);
        }
        // Tests the place just set above, so a carried monster drowns as soon as the head itself
        // is low enough.
        if (leaving || c.y > kDrownBelowY) Drown(p, c);
    }
}

void UpdateCells(Play p, FloorHazard* table, bool fire) {
    bool alive = false;
    const int particleKind = fire ? 4 : 5;
    for (int i = 0; i < kMaxFloorHazards; ++i) {
        FloorHazard& h = table[i];
        if (h.life == 0) continue;
        alive = true;
        // Counted down before the cell acts, so a cell whose life reaches 0 here still moves and
        // touches monsters this one last time.
        --h.life;
        ++h.tick;
        // Falling, spreading and sparking happen on every third tick, while contact with monsters
        // is tested each frame.
        if (h.tick % 3 == 0) {
            if (!TileSolidAt(p.world, h.row + 1, h.column)) {
                // Falling comes before spreading, so a cell keeps its spread until it lands. One
                // that drops past the last row is freed and skips the contact test.
                if (++h.row >= kLevelRows) {
                    h.life = 0;
                    continue;
                }
            } else {
                const int d = h.direction ? 1 : -1;
                // The neighbour takes over the rest of the spread and this cell's goes to 0, so
                // each cell passes it on only once. If the table is full the neighbour is dropped
                // and the chain ends there.
                if (h.spread != 0 && !TileSolidAt(p.world, h.row, h.column + d)) {
                    AddCell(table, h.column + d, h.row, h.direction, h.spread - 1, kHazardLife);
                    h.spread = 0;
                } else if (RandomDraw(RandomCursor) % 50 < 10) {
                    // One draw gives both offsets, so sparks lie on the tile's diagonal: 57 gives
                    // 7 and 7. The draw after it only moves the cursor on, and removing it would
                    // change the numbers later users of that cursor get.
                    const int r2 = RandomDraw(RandomCursor);
                    RandomDraw(RandomCursor);
                    AddParticle(h.column * kTileSize + r2 % 25, h.row * kTileSize + r2 % 25, particleKind, 0);
                }
            }
        }
        const float cx = float(h.column * kTileSize + 12), cy = float(h.row * kTileSize + 24);
        // Starts past the two hero slots, so these cells touch monsters only.
        for (int m = kFirstMonsterSlot; m < kMaxCreatures; ++m) {
            Creature& c = p.stage.Creatures[m];
            if (c.kind == KindFree || std::fabs(c.x - cx) >= 25 || std::fabs(c.y - cy) >= 25) continue;
            if (fire) {
                Creatures::Burn(p.world, p.stage, p.session, c);
                continue;
            }
            // Ice pushes a monster one extra step the way it faces while the way is free. This
            // comes before the freeze test, so frozen monsters keep sliding too.
            if (Creatures::IsFree(p.world, c, c.facing, 0)) {
                // A kind beyond the constants table uses entry 0 instead of reading past its end.
                const float speed = p.world.Constants.creatures[c.kind < kCreatureKinds ? c.kind : 0].speedx;
                c.x += (c.facing & kFacingRight) ? speed : -speed;
            }
            // Monsters already frozen or smashed are left alone, so staying on the ice does not
            // freeze them anew each frame.
            if (c.action != ACT_FREEZE && c.action != ACT_SMASH)
                Creatures::Freeze(p.world, p.stage, p.session, c);
        }
    }
    if (alive) FXPlaySound(fire ? "Effects.Fire" : "Effects.Ice");
}

}  // namespace

namespace Bubbles {

void SpawnSpecial(Play p, BubbleSpecial kind, int letter) {
    Stage& stage = p.stage;
    // Also keeps the remainder below from dividing by zero.
    if (stage.VentCount <= 0) return;
    const int r = RandomDraw(RandomCursor3);
    // A vent is stored as row * kLevelColumns + column, which the next lines take apart.
    const int v = stage.Vents[r % stage.VentCount];
    const int column = v % kLevelColumns;
    int row = v / kLevelColumns;
    // A vent whose wind map value is 2 is treated as a top vent, whatever row it lies in.
    if (p.world.CurrentLevel && p.world.CurrentLevel->windMap[v] == 2) row = 0;
    const int r2 = RandomDraw(RandomCursor3);
    const float bw = BubbleParams(p.world).w;
    float x = float(column * kTileSize + r2 % 23);
    // Top vents start just above the top edge, bottom ones just below the
    // bottom edge.
    float y = row == 0 ? -bw / 2 : float(kLevelHeight) + bw / 2;
    // Special places replace the vent position for hazard bubbles, while letters keep to the
    // vents.
    if (kind != SpecialLetter && stage.SpecialPlaceCount > 0) {
        const int i = PortableRand() % stage.SpecialPlaceCount;
        x = float(stage.SpecialPlaces[i][0] * kTileSize + 12);
        y = float(stage.SpecialPlaces[i][1] * kTileSize + 12);
    }
    Bubble* b = Creatures::FindFreeBubble(stage);
    // With no free bubble the spawn is dropped, though its random draws are already spent.
    if (!b) return;
    *b = Bubble{};
    b->active = 1;
    b->x = x;
    b->y = y;
    b->w = bw;
    b->h = BubbleParams(p.world).h;
    b->hero = 0;
    b->special = kind;
    // No monster inside, which makes it an empty bubble that pops by its special kind.
    b->kind = 0;
    b->action = ACT_BUBBLE_FLY_UP;
    // Counted down in frames like any empty bubble's, from the stage's
    // milliseconds so far.
    b->timer = stage.PlayNow;
    const float s = BubbleParams(p.world).dy;
    b->floatSpeed = int(y) == 0 ? s : -s;
    b->letter = uint8_t(letter);
}

void ReleaseSpecial(Play p, Bubble& b, int hero) {
    // The release functions index by hero - 1, so any other value must stop here; it gets no
    // sound, count or hazard.
    if (hero != 1 && hero != 2) return;
    // The table is indexed by the enum's value, so its order must follow BubbleSpecial. A value
    // outside the enum pops as a plain bubble.
    kRelease[b.special < kBubbleSpecials ? b.special : SpecialPlain](p, b, hero);
}

}  // namespace Bubbles

namespace WaterStreams {

void Start(Stage& stage, int x, int y, int direction, int heroKind) {
    // Truncated toward zero: a place just off the top or left edge is still row or column 0.
    const int column = x / kTileSize, row = y / kTileSize;
    if (!InGrid(column, row)) return;
    // With every stream in use the new one is dropped.
    for (WaterStream& w : stage.WaterStreams) {
        if (w.used) continue;
        // Clears the trail to (0, 0), which UpdateWaterFlood reads as not reached yet.
        w = WaterStream{};
        w.used = 1;
        // move is the last step taken and may become kStreamFalls; direction keeps the sideways
        // way, so the stream goes on as before after a fall.
        w.move = uint8_t(direction);
        w.direction = uint8_t(direction);
        w.heroKind = uint8_t(heroKind);
        w.cells[0][0] = int16_t(column);
        w.cells[0][1] = int16_t(row);
        return;
    }
}

void Step(WaterStream& w, int move) {
    // Copies from the tail up, so each cell gets the old place of the one ahead. With the head at
    // (5, 3) followed by (4, 3), a move of 1 gives (6, 3), (5, 3), (4, 3); copying from the front
    // would fill the trail with the head.
    for (int i = kWaterStreamCells - 1; i > 0; --i) {
        w.cells[i][0] = w.cells[i - 1][0];
        w.cells[i][1] = w.cells[i - 1][1];
    }
    w.move = uint8_t(move);
    if (move == 0)
        --w.cells[0][0];
    else if (move == 1)
        ++w.cells[0][0];
    else if (move == kStreamFalls)
        ++w.cells[0][1];
}

}  // namespace WaterStreams

namespace FireHazards {
void Add(Stage& stage, int column, int row, int direction, int spread, int life) {
    AddCell(stage.FireHazards, column, row, direction, spread, life);
}
}  // namespace FireHazards

namespace IceHazards {
void Add(Stage& stage, int column, int row, int direction, int spread, int life) {
    AddCell(stage.IceHazards, column, row, direction, spread, life);
}
}  // namespace IceHazards

namespace Game {

void UpdateSpecialBubbleSpawns(Play p) {
    Stage& stage = p.stage;
    PlayCounters& counters = p.session.Counters;
    if (stage.VentCount == 0 || stage.MonstersAlive == 0) return;
    const int64_t frame = stage.Frame;
    for (int letter = 0; letter < 6; ++letter) {
        // A chance of 0 means the letter is not waiting to come.
        if (frame <= stage.NextLetterFrame || counters.letterChance[letter] == 0) continue;
        if (RandomDraw(RandomCursor3) % kLetterOdds >= counters.letterChance[letter]) continue;
        Bubbles::SpawnSpecial(p, SpecialLetter, letter);
        FXPlaySound("Effects.AddLetter");
        // The letter will not come again until its chance is raised elsewhere.
        counters.letterChance[letter] = 0;
        stage.NextLetterFrame = int(frame) + kLetterGapFrames;
        // One letter per frame at most; those with a lower index are tried first.
        break;
    }
    for (const SpecialKind& k : kSpecialKinds) {
        const int frequency = stage.*k.frequency;
        int& next = stage.*k.nextFrame;
        // The key brings a bubble even when the stage's frequency is 0 or its time has not come,
        // but the cap below still holds.
        if (!((frequency != 0 && frame > next) || Input::KeysPressed[k.key])) continue;
        int& count = stage.*k.count;
        if (count < k.cap) {
            ++count;
            Bubbles::SpawnSpecial(p, k.kind, 0);
            FXPlaySound(k.addSound);
        }
        // Advances even when the cap kept the bubble out, so a missed arrival is not made up
        // later. With next at 300 and a frequency of 200, frame 301 is due and the following one
        // is 501.
        next += frequency;
    }
}

void UpdateWaterFlood(Play p) {
    Stage& stage = p.stage;
    bool any = false;
    for (WaterStream& w : stage.WaterStreams) {
        if (!w.used) continue;
        any = true;
        // Streams move on odd frames only, but wash creatures on every frame.
        if (stage.Frame % 2 == 1) {
            const int column = w.cells[0][0], row = w.cells[0][1];
            // On the last row the stream falls even over a solid tile, so that it can leave the
            // level.
            if (TileSolidAt(p.world, row + 1, column) && row < kLevelRows - 1) {
                const int d = w.direction ? 1 : -1;
                // At a wall the stream only turns round; it moves the new way on its next step,
                // two frames later.
                if (TileSolidAt(p.world, row, column + d)) {
                    w.direction = w.direction ? 0 : 1;
                    w.move = w.direction;
                } else {
                    WaterStreams::Step(w, w.direction);
                }
            } else {
                WaterStreams::Step(w, WaterStreams::kStreamFalls);
            }
        }
        bool leaving = false;
        // The slot is freed here, but the trail is still washed once below with leaving set, which
        // drowns the monsters it touches.
        if (w.cells[0][1] > kLevelRows) {
            w.used = 0;
            leaving = true;
        }
        const int headX = w.cells[0][0] * kTileSize + 12, headY = w.cells[0][1] * kTileSize + 24;
        // Trail positions still at (0, 0) have not been reached yet: they
        // are neither drawn nor wet.
        for (int i = 0; i < kWaterStreamCells; ++i)
            if (i == 0 || w.cells[i][0] != 0 || w.cells[i][1] != 0)
                WashCell(p, w.cells[i][0], w.cells[i][1], headX, headY, leaving);
    }
    if (any) FXPlaySound("Effects.Water");
}

void UpdateFireHazards(Play p) { UpdateCells(p, p.stage.FireHazards, true); }

void UpdateIceHazards(Play p) { UpdateCells(p, p.stage.IceHazards, false); }

void LightningKill(Play p, Creature& c) {
    // The boss takes a hit instead and is not added to the lightning kills.
    if (c.kind == KindBoss) {
        Creatures::Hit(p.world, p.stage, c);
        return;
    }
    Bonus::FromMonster(p, c, 8000, 46);
    CountUp(p.session.Counters.lightningKills);
}

void BonusFireworks(Play p) {
    // One burst every 16 frames, centred at x 80 to 719 and y 80 to 463.
    if (!p.session.LetterBonus || p.stage.Frame % 16 != 0) return;
    const int x = RandomDraw(RandomCursor) % 640 + 80;
    const int y = RandomDraw(RandomCursor) % 384 + 80;
    ParticleBurst(x, y, 400, 4 + PortableRand() % 3, 2.0f);
}

void ParticleBurst(int x, int y, int count, int kind, float divisor) {
    // A divisor of 0 counts as 1, so the speed below stays finite.
    if (divisor == 0) divisor = 1;
    for (int i = 0; i < count && i < kMaxParticles; ++i) {
        Particle* q = AddParticle(x, y, kind, 0);
        // No particle was given, so the rest of the burst is dropped.
        if (!q) return;
        const int a = RandomDraw(RandomCursor) % 360;
        // The draw gives 200 to 3999, so speeds run from 0.4 to just under 8, and half that with
        // the fireworks' divisor of 2.
        float s = float(RandomDraw(RandomCursor) % 3800 + 200) * 0.002f / divisor;
        // Screen y grows downward, so angles from 180 have a negative sine and rise; they fly at
        // half speed.
        if (a >= 180) s *= 0.5f;  // upward on the screen
        q->gravity = 1;
        const float rad = float(a) * 3.14159265f / 180.0f;
        q->vx = s * std::cos(rad);
        q->vy = s * std::sin(rad);
    }
}

}  // namespace Game
