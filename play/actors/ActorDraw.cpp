// The animation of creatures and bubbles, and the drawing of creatures,
// bubbles and hazards. Animating is where the animation events fire rules:
// a hero's or monster's "Fire" releases the shot, the "Out" animations end
// freezing, blocking and stunning, the pain counts down, burnt and smashed
// monsters become items, a shot's range runs out and a closing bubble takes
// its monster in.

#include "play/actors/ActorDraw.h"

#include <cstdio>
#include <cstdlib>

#include "Engine/Core/Convert.h"
#include "Engine/Core/Process.h"
#include "Engine/Core/Random.h"
#include "Engine/Graphics/Blit.h"
#include "Engine/Graphics/Lights.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Sound/Sound.h"
#include "play/Bonus.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/BubbleHazards.h"
#include "play/actors/Bubbles.h"
#include "play/actors/Bullets.h"
#include "play/actors/KindTable.h"
#include "world/World.h"

namespace {

// A floating special bubble's sequence, by its special kind; a letter's
// names its letter, and a plain bubble shows what it holds.
constexpr char kSpecialSequences[kBubbleSpecials][10] = {"", "Water", "Lightning", "Fire", "", "Ice"};

// Builds the sound's name from the kind's name: for a kind called Foo, "Walk" without a suffix
// gives "Creatures.FooWalk", and "Jump" with one adds PortableRand() % 2 to choose between two
// variants. The kind indexes the name table, so it must be in range, which AnimateCreatures checks
// beforehand.
void KindSound(const Creature& c, const char* what, int randomSuffix) {
    char name[64];
    if (randomSuffix)
        std::snprintf(name, sizeof name, "Creatures.%s%s%d", CreatureKindNames[c.kind], what,
                      PortableRand() % 2);
    else
        std::snprintf(name, sizeof name, "Creatures.%s%s", CreatureKindNames[c.kind], what);
    FXPlaySound(name);
}

// Steps the creature's animation in seq and plays sound at its "Sound".
const char* Step(Animation& anim, Creature& c, const char* seq, const char* sound) {
    // The event is read after the step, so it belongs to the picture now showing. With a null
    // sound the caller plays its own from the returned event, as the jump does.
    anim.Update(&c.anim, seq, 1);
    const char* event = anim.GetEventName(&c.anim);
    if (sound && Is(event, "Sound")) FXPlaySound(sound);
    return event;
}

// An invulnerable creature shows two frames of every eight.
bool Blinking(const Creature& c, int frame) { return c.invulnerable && frame % 8 < 2; }

// An "In" animation while the counter runs, then the "Out" one, whose end
// returns the creature to walking.
void InOut(Creature& c, Animation& anim, const char* in, const char* inSound, const char* out,
           const char* outSound, bool holdIn, bool restartMove) {
    // With holdIn the creature stays on the last picture of the "In" sequence until the counter is
    // used up. The sequence is compared as well, because "End" may be left over from the animation
    // that played before. The counter is just read here, not counted down.
    if (c.counter > 0) {
        if (holdIn && Is(anim.GetEventName(&c.anim), "End") && anim.FindSequence(in) == c.anim.sequence)
            return;
        Step(anim, c, in, inSound);
        return;
    }
    if (Is(Step(anim, c, out, outSound), "End")) {
        c.action = ACT_WALK;
        // Starts the walk in this same frame instead of showing the "Out" picture until the next
        // one.
        if (restartMove) anim.Update(&c.anim, "Move", 1);
    }
}

void AnimateOne(Play p, Creature& c, Animation* anim) {
    Stage& stage = p.stage;
    const int frame = int(stage.Frame);
    // Angry monsters steam; a body under 2 pixels has no room for it.
    if (c.angry && frame % 3 == 0 && c.w >= 2 && c.h >= 2) {
        // Half the body in whole pixels. The remainders below divide by twice this, which the size
        // test above keeps from being zero; a width of 30 gives offsets from -15 to 14.
        const int hw = int(c.w / 2), hh = int(c.h / 2);
        const int r = RandomDraw(RandomCursor);
        RandomDraw(RandomCursor);
        AddParticle(int(c.x - c.w / 4 + float(r % (2 * hw) - hw)),
                    int(c.y - c.h * 4 / 3 + float(r % (2 * hh) - hh)), 4, 0);
    }
    if (anim) {
        Animation& a = *anim;
        const CreatureKindRules& rules = KindRules(c.kind);
        // Read before anything steps the animation, so this is the event left by the previous
        // frame.
        const char* current = a.GetEventName(&c.anim);
        // A kind's shot comes first: when AnimateShot returns true it has animated the creature
        // and the action is skipped for this frame. The hooks in the kind table may be null, and a
        // kind without one simply does nothing at that point.
        if (!rules.AnimateShot || !rules.AnimateShot(p, c, a)) switch (c.action) {
                case ACT_WALK:
                    if (rules.AnimateWalk) rules.AnimateWalk(p, c, a);
                    break;
                case ACT_JUMP:
                case ACT_JUMPFRONT:
                case ACT_JUMPUP:
                case ACT_SPRUNG:
                    // A finished jump holds its last picture until the action changes. Without the
                    // sequence test, the "End" of an earlier animation would keep the jump from
                    // starting.
                    if (Is(current, "End") && a.FindSequence("Jump") == c.anim.sequence) break;
                    if (Is(Step(a, c, "Jump", nullptr), "Sound")) KindSound(c, "Jump", IsHero(c));
                    break;
                case ACT_BLOCK:
                    InOut(c, a, "BlockIn", "Creatures.BlockIn", "BlockOut", "Creatures.BlockOut", true,
                          false);
                    break;
                case ACT_FREEZE:
                    InOut(c, a, "FreezeIn", "Creatures.FreezeIn", "FreezeOut", "Creatures.FreezeOut", true,
                          false);
                    break;
                case ACT_IN_DROP:
                    InOut(c, a, "Drop", "Creatures.Drop", "DropOut", "Creatures.DropOut", false, true);
                    break;
                case ACT_SMASH:
                    // Smashing has no animation and is over in a single frame. It returns instead
                    // of breaking, because the light and the facing below are for a creature that
                    // goes on living.
                    FXPlaySound("Creatures.Smash");
                    Game::ParticleBurst(int(c.x), int(c.y - c.h / 2), 1000, 5, 3.0f);
                    Bonus::FromMonster(p, c, 7000, 49);
                    return;
                case ACT_BURN:
                    // Unlike smashing, burning plays to its end before the monster is turned into
                    // an item.
                    if (Is(Step(a, c, "Burn", "Creatures.Burn"), "End")) {
                        Bonus::FromMonster(p, c, 9000, 53);
                        return;
                    }
                    break;
                case ACT_ATTACK:
                    if (rules.AnimateAttack) rules.AnimateAttack(p, c, a);
                    break;
                case ACT_PAIN:
                    // The counter is the phase here: 0 plays "PainIn" to its end, 1 repeats "Pain"
                    // while the timer runs, and any other value plays "PainOut". A timer of 3
                    // falls to 2, then to 1, and that same frame moves on to phase 2. The timer
                    // stops at 1 because 0 is kept to mark the end of "PainOut".
                    if (c.counter == 0) {
                        if (Is(Step(a, c, "PainIn", "Creatures.PainIn"), "End")) c.counter = 1;
                    } else if (c.counter == 1) {
                        Step(a, c, "Pain", "Creatures.Pain");
                        if (c.timer > 1) --c.timer;
                        if (c.timer <= 1) c.counter = 2;
                    } else if (Is(Step(a, c, "PainOut", "Creatures.PainOut"), "End")) {
                        c.timer = 0;
                    }
                    break;
                default:
                    break;
            }
    }
    // Reached without an animation too, and while blinking, so the creature lights its
    // surroundings even in frames that do not draw it.
    Lights::AddTemporary(int(c.x), int(c.y - c.h / 2), 50, 0xFFFFFF, 1);
    // The facing is taken up by the frame that shows it: not while blinking.
    if (anim && !Blinking(c, frame)) c.anim.direction = (c.facing & kFacingRight) ? 1 : 0;
}

void DrawOne(const Play& p, const Creature& c, const Animation* anim, Surface* target) {
    // An invulnerable creature is left out in the first two frames of each eight and drawn in the
    // other six.
    if (!anim || Blinking(c, int(p.stage.Frame))) return;
    int blend = 0;
    if (IsHero(c)) {
        const int shield = p.session.Heroes[c.kind - 1].shield;
        // A shield above 200 blends the hero steadily. From there down it flashes in steps of
        // eight: 24 to 31 blended, 16 to 23 plain, 8 to 15 blended, 0 to 7 plain. Hero kinds start
        // at 1, hence the index kind - 1.
        if (shield > 200 || (shield / 8) % 2 == 1) blend = 128;
    }
    const float ofsy = p.world.Constants.creatures[c.kind].ofsy;
    Blit::DrawAnimFrame(target, anim, &c.anim, int(c.x), int(c.y + float(int(ofsy))), 7, 1, blend);
}

}  // namespace

namespace ActorAnim {

// The counter chooses the sequence while walking: 1 is "Stay", 2 is "Bonus" and 3 is "Move". Other
// values, such as the 0 left when InOut returns a creature to walking, become 1 or 3 at once.
void HeroWalk(Play, Creature& c, Animation& anim) {
    // Standing needs ground or a lift as well as a low speed, so a hero hanging still in the air
    // plays "Move".
    const bool standing = std::abs(c.vx) < 0.2f && (c.onGround || c.onLift);
    if (!standing) {
        c.counter = 3;
    } else if (c.counter == 3) {
        // A walk ends at the end of its step.
    } else if (c.counter != 2) {
        c.counter = 1;
    }
    // An idle hero now and then plays "Bonus". The draw is made just while standing in "Stay", so
    // moving heroes do not use up random numbers here.
    if (standing && c.counter == 1 && RandomBelow2(1000) < 5) c.counter = 2;
    const char* seq = c.counter == 1 ? "Stay" : c.counter == 2 ? "Bonus" : "Move";
    anim.Update(&c.anim, seq, 1);
    const char* event = anim.GetEventName(&c.anim);
    if (Is(event, "Sound")) {
        if (c.counter == 2 && Processes.StackProcessCount == 0) KindSound(c, "Bonus", 1);
        if (c.counter == 3) KindSound(c, "Walk", 0);
    }
    // "End1" marks a point where a sequence may be left. A hero that stops in mid-step keeps
    // counter 3 and goes on with "Move" until this event, then changes to "Stay" in the next
    // frame.
    if (Is(event, "End1") && (c.counter == 2 || (c.counter == 3 && standing))) c.counter = 1;
}

void MonsterWalk(Play, Creature& c, Animation& anim) {
    anim.Update(&c.anim, "Move", 1);
    if (Is(anim.GetEventName(&c.anim), "Sound")) KindSound(c, "Walk", 0);
}

void BossWalk(Play, Creature& c, Animation& anim) {
    anim.Update(&c.anim, "Move", 1);
    const char* event = anim.GetEventName(&c.anim);
    if (Is(event, "Sound")) KindSound(c, "Walk", 0);
    // An attack that is due waits for the end of the walk cycle, so the walk is not cut off.
    // shotDone must be clear, or the boss would begin again an attack whose shot has already gone.
    if (c.cooldown != 0 && !c.shotDone && Is(event, "End")) {
        anim.Update(&c.anim, "Attack", 1);
        c.action = ACT_ATTACK;
    }
}

bool HeroShot(Play p, Creature& c, Animation& anim) {
    // False means the animation was not touched and the caller should animate by action. That is
    // so with no cooldown running, and from the moment the attack has reached "EndAttack", even if
    // the cooldown lasts longer.
    if (c.cooldown == 0 || Is(anim.GetEventName(&c.anim), "EndAttack")) return false;
    anim.Update(&c.anim, "Attack", 1);
    // A picture can stay up for several frames and report "Fire" in each of them; shotDone lets
    // just one shot out per attack.
    if (!Is(anim.GetEventName(&c.anim), "Fire") || c.shotDone) return true;
    c.shotDone = 1;
    const CreatureParams& k = p.world.Constants.creatures[c.kind];
    // The offset is given for a creature facing left and is mirrored for one facing right: with x
    // 100 and an offset of 10, the start is 110 facing left and 90 facing right. Of the shots
    // below, the bubble alone takes this position.
    const float x = (c.facing & kFacingRight) ? c.x - k.bul_ofsx : c.x + k.bul_ofsx;
    const float y = c.y + k.bul_ofsy;
    const PowerUps& pu = p.session.Heroes[c.kind - 1].powerUps;
    // A hero holding several of these powers still fires one shot: fire goes before ice, ice
    // before lightning, and the bubble is for a hero with none of them.
    if (pu.fireAttack) {
        FXPlaySound("Creatures.Hero1AttackFire");
        Game::FireBullet(p, c, BulletFire, -1);
    } else if (pu.iceAttack) {
        FXPlaySound("Creatures.Hero1AttackIce");
        Game::FireBullet(p, c, BulletIce, -1);
    } else if (pu.lightningAttack) {
        FXPlaySound("Creatures.Hero1AttackLightning");
        Game::FireBullet(p, c, BulletLightning, -1);
    } else {
        Game::ShootBubble(p, c, x, y);
    }
    return true;
}

void MonsterAttack(Play p, Creature& c, Animation& anim) {
    const char* event = Step(anim, c, "Attack", nullptr);
    if (Is(event, "Fire") && !c.shotDone) {
        c.shotDone = 1;
        KindSound(c, "Attack", 0);
        const int weapon = p.world.Constants.creatures[c.kind].weapon;
        // The weapon number comes from the constants and is checked before use. With 0 or a number
        // out of range the attack still plays its animation and sound but fires nothing.
        if (weapon > 0 && weapon < kBulletKinds) Bullets::FireWeapon(p, c, weapon);
    }
    if (Is(event, "End")) c.action = ACT_WALK;
}

}  // namespace ActorAnim

namespace Game {

void AnimateCreatures(Play p) {
    Stage& stage = p.stage;
    for (int i = kMaxCreatures - 1; i >= 0; --i) {
        Creature& c = stage.Creatures[i];
        // The kind indexes the animation and name tables, so slots with an unknown kind are passed
        // over as well as free ones.
        if (c.kind == KindFree || c.kind >= kCreatureKinds) continue;
        AnimateOne(p, c, PlayAnims.Creatures[c.kind].get());
    }
}

void DrawCreatures(const Play& p, Surface* target) {
    const Stage& stage = p.stage;
    // Drawn from the last slot down, so lower slots cover higher ones and the heroes in slots 0
    // and 1 end up on top.
    for (int i = kMaxCreatures - 1; i >= 0; --i) {
        const Creature& c = stage.Creatures[i];
        if (c.kind == KindFree || c.kind >= kCreatureKinds) continue;
        DrawOne(p, c, PlayAnims.Creatures[c.kind].get(), target);
        // Until the level start is ready, the retort is drawn over each hero, after the hero
        // itself so that it covers him.
        if (IsHero(c) && stage.LevelStarting && !stage.LevelStartReady && PlayAnims.Retort)
            Blit::DrawAnimFrame(target, PlayAnims.Retort.get(), &stage.LevelStartAnimState, int(c.x),
                                int(c.y), 4, 1, 0);
    }
}

void AnimateBubbles(Play p) {
    Stage& stage = p.stage;
    Animation* anim = PlayAnims.Retort.get();
    const int frame = int(stage.Frame);
    for (Bubble& b : stage.Bubbles) {
        if (!b.active) continue;
        bool sparkle = false;
        const char* event = "";
        switch (b.action) {
            case ACT_BUBBLE_STRIKE: {
                --b.strikeFrames;
                // emptyShown remembers that "Strike" has finished. Once "Empty" plays, the
                // sequence is no longer "Strike" and the test on the right would fail, so without
                // the flag the bubble would start striking again.
                const bool struck = b.emptyShown || (anim && Is(anim->GetEventName(&b.anim), "End") &&
                                                     anim->FindSequence("Strike") == b.anim.sequence);
                if (!struck) {
                    if (anim) anim->Update(&b.anim, "Strike", 1);
                } else {
                    b.emptyShown = 1;
                    if (anim) anim->Update(&b.anim, "Empty", 1);
                }
                // The strike ends by its frame count and not by its animation, so bubbles also
                // work when the picture is missing.
                if (b.strikeFrames <= 0) {
                    b.action = ACT_BUBBLE_FLY_UP;
                    b.timer = 1500;
                }
                sparkle = true;
                break;
            }
            case ACT_BUBBLE_FLY_UP: {
                // "Empty" remains the choice when none of the cases below applies, such as a plain
                // bubble that holds no monster.
                char name[40] = "Empty";
                if (b.special == SpecialLetter)
                    std::snprintf(name, sizeof name, "Letter%d", b.letter % 6);
                else if (b.special < kBubbleSpecials && kSpecialSequences[b.special][0])
                    std::snprintf(name, sizeof name, "%s", kSpecialSequences[b.special]);
                else if (b.kind > 0 && b.kind < kCreatureKinds) {
                    // True in the last quarter of the captivity. With BubbledFrames 600 and a
                    // timer of 1000, the hurry picture shows from frame 851. The subtraction is
                    // unsigned on purpose: past frame 1000 it wraps to a huge number, so an
                    // expired timer does not count as hurry.
                    const bool hurry = uint32_t(b.timer - frame) < uint32_t(stage.BubbledFrames / 4);
                    std::snprintf(name, sizeof name, "%s%s", CreatureKindNames[b.kind], hurry ? "2" : "");
                    // A kind without its hurry picture keeps its plain one.
                    if (hurry && anim && anim->FindSequence(name) == 0)
                        std::snprintf(name, sizeof name, "%s", CreatureKindNames[b.kind]);
                }
                if (anim) anim->Update(&b.anim, name, 1);
                sparkle = b.special == SpecialPlain && frame % 4 == 0;
                break;
            }
            case ACT_BUBBLE_TORETORT:
                if (anim) {
                    anim->Update(&b.anim, "ToRetort", 1);
                    event = anim->GetEventName(&b.anim);
                    if (Is(event, "Sound")) FXPlaySound("Effects.ToRetort");
                }
                // Without the picture the capture finishes at once.
                if (!anim || Is(event, "End")) FinishCapture(p, b);
                break;
            case ACT_BUBBLE_POP:
            case ACT_BUBBLE_POP_ALONE:
                if (anim) {
                    anim->Update(&b.anim, "Pop", 1);
                    event = anim->GetEventName(&b.anim);
                }
                if (!anim || Is(event, "End")) {
                    b.active = 0;
                    // Goes on to the next bubble, not just out of the switch, so a bubble that is
                    // gone leaves no sparkle.
                    continue;
                }
                break;
            default:
                break;
        }
        if (!b.active) continue;
        if (sparkle) {
            // One number moves the sparkle along a rising diagonal: 0 puts it 16 left and 16 below
            // the bubble's position, 31 puts it 15 right and 15 above.
            const int d = RandomDraw(RandomCursor) % 32;
            RandomDraw(RandomCursor);
            AddSparkle(int(b.x + float(d) - 16), int(b.y - float(d) + 16));
        }
    }
}

void DrawBubbles(const Play& p, Surface* target) {
    const Animation* anim = PlayAnims.Retort.get();
    // Without the picture nothing is drawn, yet AnimateBubbles still carries bubbles through
    // capture and popping.
    if (!anim) return;
    for (const Bubble& b : p.stage.Bubbles)
        if (b.active) Blit::DrawAnimFrame(target, anim, &b.anim, int(b.x), int(b.y), 4, 0, 0);
}

void DrawHazards(const Play& p, Surface* target) {
    const Stage& stage = p.stage;
    const int waterSprite = PlayAnims.WaterStreamSprite, fireSprite = PlayAnims.FireSprite,
              iceSprite = PlayAnims.IceSprite;
    for (const WaterStream& w : stage.WaterStreams) {
        if (!w.used || !waterSprite) continue;
        // From the tail to the head, so the head at index 0 is drawn last and lies over the rest.
        for (int i = kWaterStreamCells - 1; i >= 0; --i) {
            const int column = w.cells[i][0], row = w.cells[i][1];
            // Column 0 with row 0 marks an unused cell, so a stream is never drawn in the top left
            // tile.
            if (column == 0 && row == 0) continue;
            int f = 0;
            if (i == 0)
                f = w.move == 0x80 ? 2 : 0;
            else if (i < kWaterStreamCells - 1)
                f = w.cells[i + 1][1] != row ? 1 : 0;
            // The head shows picture 2 when move is 0x80. A cell between head and tail shows
            // picture 1 when the next cell is in another row: row 5 followed by row 4 gives 1, and
            // two cells in row 5 give 0.
            Blit::DrawSpriteFrame(target, column * kTileSize, row * kTileSize, waterSprite, f, 0);
        }
    }
    static const int kFlicker[7] = {0, 1, 2, 3, 2, 1, 0};
    // Fire and ice have the same cell layout and differ in their sprite alone. Ice comes second
    // and is drawn over fire.
    for (int pass = 0; pass < 2; ++pass) {
        const FloorHazard* cells = pass == 0 ? stage.FireHazards : stage.IceHazards;
        const int sprite = pass == 0 ? fireSprite : iceSprite;
        if (!sprite) continue;
        for (int i = 0; i < kMaxFloorHazards; ++i) {
            const FloorHazard& h = cells[i];
            if (h.life == 0) continue;
            // Each flicker entry lasts three ticks, so the cycle takes 21: tick 10 gives entry 3,
            // which is picture 3. The y position is the bottom edge of the hazard's row, hence row
            // + 1.
            Blit::DrawSpriteFrame(target, h.column * kTileSize, (h.row + 1) * kTileSize, sprite,
                                  kFlicker[(h.tick / 3) % 7], 6);
        }
    }
}

}  // namespace Game
