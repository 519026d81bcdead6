/*
 * Draws the panel: its background, the stage number and one half per hero, each thing placed at a
 * named anchor from the panel's frame list. The second hero's half is the first one's layout
 * mirrored. Animate steps the icons and faces once per frame and Draw only shows the state they
 * are in. That state lives in ThePlayRun.Hud, while the pictures are held here between Load and
 * Release.
 */
#include "play/Hud.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Graphics/Blit.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/FramesHolder.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Surface.h"
#include "play/Game.h"
#include "play/PlayRun.h"
#include "play/Session.h"
#include "play/Stage.h"

namespace {

// The panel's pictures, from the episode's load to the game's end.
struct HudPictures {
    Surface* DigitsSurface = nullptr;
    Surface* PanelSurface = nullptr;
    FramesHolder DigitFrames;
    FramesHolder PanelFrames;
    std::unique_ptr<Animation> PanelAnimation;
} Pictures;

// Character arrays: the name tables are read-only data.
const char kIconNames[kHudIcons][12] = {
    "heart",    "boots",    "ring_0",   "ring_1",   "ring_2",   "book_0",  "book_1",  "book_2", "letter_0",
    "letter_1", "letter_2", "letter_3", "letter_4", "letter_5", "flower1", "flower2", "flower3"};

// The states are parallel to kIconNames, so both must keep the same order. An unknown name gives
// null, and DrawIcon then draws nothing.
AnimState* Icon(const char* name) {
    for (int i = 0; i < kHudIcons; ++i)
        if (!std::strcmp(kIconNames[i], name)) return &ThePlayRun.Hud.icons[i];
    return nullptr;
}

// The anchor's point; false (and a log line once) when the frame list lacks it.
bool AnchorAt(const char* name, int* x, int* y) {
    RECT r{};
    // Anchors are relative to the panel, so the row of the panel is added to y. On failure x and y
    // are not written, and callers must test the result before using them.
    if (!Pictures.PanelFrames.GetRectByName(name, &r)) return false;
    *x = r.left;
    *y = r.top + kHudRow;
    return true;
}

void LoadKeyed(const char* path, Surface** out) {
    // Loading again over an old surface would leak it. The key is set only when the load gave a
    // surface.
    SafeRelease(*out);
    if (Graphics::LoadSurface(path, out, 0) && *out) Graphics::SetColorKey(*out, Graphics::RGBTo16(0xFF00FF));
}

// Place and picture are named separately because they can differ: the long shot draws the sequence
// "book_0" at the anchor "book_2".
void DrawIcon(Surface* target, const char* anchor, const char* sequence, int mirror) {
    int x, y;
    const AnimState* s = Icon(sequence);
    if (!s || !Pictures.PanelAnimation || !AnchorAt(anchor, &x, &y)) return;
    if (mirror) x = Hud::MirrorX(x);
    Blit::DrawAnimFrame(target, Pictures.PanelAnimation.get(), s, x, y, 4, 1, 0);
}

// A number 30 pixels wide at an anchor x of 100 starts at 85. A negative value measures 0 and is
// not drawn, so a hero with 0 lives shows no count.
void DrawCentred(Surface* target, const char* anchor, int value, int mirror) {
    int x, y, w = 0, h = 0;
    if (!AnchorAt(anchor, &x, &y)) return;
    if (mirror) x = Hud::MirrorX(x);
    Hud::MeasureNumber(value, "digits1", &w, &h);
    Hud::DrawNumber(target, x - w / 2, y - h / 2, value, "digits1");
}

void DrawBonusWord(Surface* target, uint32_t frame) {
    int x, y;
    if (!AnchorAt("level", &x, &y)) return;
    uint16_t* pixels = nullptr;
    int pitch = 0;
    // The font writes straight into the locked pixels, so it works between this lock and the
    // unlock, and its target is cleared before the unlock makes the pointer stale.
    if (!Graphics::LockSurface(target, &pixels, &pitch)) return;
    Font& font = Fonts[0];
    font.SetTarget(pixels, pitch, target->Width(), target->Height());
    font.SetClip(RECT{0, 0, 800, 600});
    font.SetAntialias(2, 0);
    font.SetSize(15);
    const int w = Font::TextWidthW(&font, u"%hs", "Bonus");
    // The colour changes every 30 frames: red for frames 0 to 29, white for 30 to 59.
    Font::PrintW(&font, x - w / 2, y + 5, ((frame / 30) & 1) ? 0xFFFFFF : 0xFF0000, u"%hs", "Bonus");
    font.SetTarget(nullptr, 0, 0, 0);
    Graphics::UnlockSurface(target);
}

// Steps 4 to 10 of one hero's half.
void DrawHalf(const Play& p, int hero, Surface* target) {
    const Session& s = p.session;
    const HeroStats& h = s.Heroes[hero];
    const int mirror = hero;
    const HudFace& face = ThePlayRun.Hud.faces[hero];
    int x, y;
    if (Pictures.PanelAnimation && AnchorAt("face", &x, &y)) {
        if (mirror) x = Hud::MirrorX(x);
        Blit::DrawAnimFrame(target, Pictures.PanelAnimation.get(), &face.anim, x, y, 4, 1, 0);
    }

    // In shared mode both halves show the same pool.
    const int lives = s.SharedLivesMode ? s.SharedLives : h.lives;
    static const char hearts[3][8] = {"heart0", "heart1", "heart2"};
    for (int i = 0; i < Hud::HeartsShown(lives); ++i) DrawIcon(target, hearts[i], "heart", mirror);

    DrawCentred(target, "scores", h.score, mirror);
    // While the letters bonus runs, its things are hidden on frames 0 to 15 of every 30 and shown
    // on 16 to 29.
    const bool bonusBlink = s.LetterBonus && p.stage.Frame % 30 <= 15;
    // Hero 2's lives do not blink with the letters bonus.
    if (!(bonusBlink && hero == 0)) DrawCentred(target, "lives", lives - 1, mirror);

    const PowerUps& u = h.powerUps;
    if (u.fastRun) DrawIcon(target, "boots", "boots", mirror);
    if (u.longShot) DrawIcon(target, "book_2", "book_0", mirror);
    if (u.fastShot) DrawIcon(target, "book_1", "book_1", mirror);
    if (u.rapidFire) DrawIcon(target, "book_0", "book_2", mirror);
    if (u.ringShot) DrawIcon(target, "ring_0", "ring_0", mirror);
    if (u.ringJump) DrawIcon(target, "ring_1", "ring_1", mirror);
    if (u.ringRun) DrawIcon(target, "ring_2", "ring_2", mirror);
    if (const char* attack = Hud::AttackIcon(h)) DrawIcon(target, "flower", attack, mirror);

    char name[16];
    for (int i = 0; i < 6; ++i) {
        // The bonus shows all six letters, whether or not the hero has collected them.
        if (!h.letters[i] && !s.LetterBonus) continue;
        if (bonusBlink) continue;
        std::snprintf(name, sizeof name, "letter_%d", i);
        DrawIcon(target, name, name, mirror);
    }
}

}  // namespace

namespace Hud {

void Load() {
    LoadKeyed("Sprites\\digits.pcx", &Pictures.DigitsSurface);
    Pictures.DigitFrames.Init("Sprites\\digits.frm");
    LoadKeyed("panel\\panel.bmp", &Pictures.PanelSurface);
    Pictures.PanelFrames.Init("Panel\\panel.frm");
    if (!Pictures.PanelAnimation) Pictures.PanelAnimation = std::make_unique<Animation>();
    Pictures.PanelAnimation->Load("Panel\\", "Panel\\Panel.anm");
    // With state and timer at 0, the first step takes the timer below zero, so a face opens with
    // one of its tricks.
    for (HudFace& f : ThePlayRun.Hud.faces) {
        f.state = 0;
        f.timer = 0;
    }
    ThePlayRun.Hud.HeroSpeaks = 0;
}

// Frees the two surfaces only; the animation object stays and Load fills it again.
void Release() {
    SafeRelease(Pictures.DigitsSurface);
    SafeRelease(Pictures.PanelSurface);
}

// Lives 1, 2, 3 and 4 show 0, 1, 2 and 3 hearts, and more lives stay at 3.
int HeartsShown(int lives) { return lives >= 4 ? 3 : lives >= 2 ? lives - 1 : 0; }

// Fire goes before ice and ice before lightning. Up to 600 the timer makes the icon blink: 45
// shows it, 30 hides it. While one attack's icon is hidden, the next active attack can show in its
// place.
const char* AttackIcon(const HeroStats& h) {
    auto shown = [](uint8_t on, int timer) { return on && (timer > 600 || timer % 60 > 30); };
    if (shown(h.powerUps.fireAttack, h.fireTimer)) return "flower3";
    if (shown(h.powerUps.iceAttack, h.iceTimer)) return "flower1";
    if (shown(h.powerUps.lightningAttack, h.lightningTimer)) return "flower2";
    return nullptr;
}

// States are 0 for staying, 1 for pain, 2 for speaking and 3 upwards for tricks. Pain is set first
// and speech after it, so speech wins when both come in one step. The name returned is the
// sequence of this step, even if the state falls back to staying at its end.
const char* StepFace(HudFace& face, int hero, int twoPlayers, int creatureInPain, Animation* anim) {
    // Hero 2 has no third trick: the state is kept below 5 for it.
    static const char names[2][6][16] = {
        {"hero1_Stay", "hero1_Pain", "hero1_Speak", "hero1_Bonus0", "hero1_Bonus1", "hero1_Bonus2"},
        {"hero2_Stay", "hero2_Pain", "hero2_Speak", "hero2_Bonus0", "hero2_Bonus1", ""}};
    face.timer -= 1;
    // Pain that goes on does not restart the 300 steps.
    if (creatureInPain && face.state != 1) {
        face.state = 1;
        face.timer = 300;
        face.anim.changed = 0;  // a pain just ended left its "EndPain" showing
    }
    if (hero == 0) {
        // Hero 1 takes the speech on an odd draw; otherwise the flag stays set for hero 2, who is
        // stepped next. The draw is made only when there is something to say and two players are
        // in the game.
        if (twoPlayers && ThePlayRun.Hud.HeroSpeaks && (RandomDraw(RandomCursor) & 1)) {
            ThePlayRun.Hud.HeroSpeaks = 0;
            face.timer = 300;
            face.state = 2;
        }
    } else if (ThePlayRun.Hud.HeroSpeaks) {
        ThePlayRun.Hud.HeroSpeaks = 0;
        face.timer = 300;
        face.state = 2;
    }
    if (face.state == 0 && face.timer < 0) {
        const int v = RandomDraw(RandomCursor);
        // A draw of 5 gives hero 1 state 5 and hero 2 state 4.
        face.state = 3 + (hero == 0 ? v % 3 : v % 2);
    }
    // Keeps the index inside the name table whatever state was stored.
    if (face.state < 0 || face.state > (hero == 0 ? 5 : 4)) face.state = 0;
    const char* seq = names[hero][face.state];
    if (!anim) return seq;
    // Events show only on the step that entered their frame, and for as long
    // as the state is not stepped on: the pain face, once at "EndPain",
    // holds that frame.
    const bool painHeld = face.state == 1 && !std::strcmp(anim->GetEventName(&face.anim), "EndPain");
    if (!painHeld) anim->Update(&face.anim, seq, 1);
    const char* event = anim->GetEventName(&face.anim);
    // Pain and speech need both their closing event and an expired timer, while a trick ends with
    // its event alone. The next trick then comes 301 steps later, when the timer falls below zero.
    const bool backToStay = (face.state == 1 && !std::strcmp(event, "EndPain") && face.timer < 0) ||
                            (face.state == 2 && !std::strcmp(event, "End") && face.timer < 0) ||
                            (face.state >= 3 && !std::strcmp(event, "End"));
    if (backToStay) {
        face.timer = 300;
        face.state = 0;
    }
    return seq;
}

void Animate(Play p) {
    if (Pictures.PanelAnimation)
        for (int i = 0; i < kHudIcons; ++i)
            Pictures.PanelAnimation->Update(&ThePlayRun.Hud.icons[i], kIconNames[i], 1);
    // Hero 1 must come first, because StepFace leaves an untaken speech to hero 2.
    for (int hero = 0; hero < (p.session.TwoPlayers ? 2 : 1); ++hero) {
        const Creature& c = p.stage.Creatures[hero];
        Hud::StepFace(ThePlayRun.Hud.faces[hero], hero, p.session.TwoPlayers,
                      c.kind != KindFree && c.action == ACT_PAIN, Pictures.PanelAnimation.get());
    }
}

void Draw(const Play& p, Surface* target) {
    if (!target) return;
    if (Pictures.PanelSurface)
        target->BltFast(0, kHudRow, Pictures.PanelSurface, nullptr, DDBLTFAST_SRCCOLORKEY);

    const int stageNumber = p.session.LevelNumber.Get();
    if (Game::IsSecretLevel(stageNumber))
        DrawBonusWord(target, p.stage.Frame);
    else
        DrawCentred(target, "level", stageNumber, 0);

    DrawHalf(p, 0, target);
    if (p.session.TwoPlayers) DrawHalf(p, 1, target);
}

void MeasureNumber(int value, const char* font, int* width, int* height) {
    *width = *height = 0;
    RECT f{};
    if (value < 0 || !Pictures.DigitFrames.GetRectByName(font, &f)) return;
    if (value > kHudMaxNumber) value = kHudMaxNumber;
    int digits = 1;
    // Counts digits by dividing: 120 has three, and with glyphs 14 wide it measures 45, one pixel
    // of spacing per digit, matching the advance in DrawNumber.
    for (int v = value; v >= 10; v /= 10) ++digits;
    *width = digits * (f.right - f.left + 1);
    *height = f.bottom - f.top;
}

void DrawNumber(Surface* target, int x, int y, int value, const char* font) {
    RECT f{};
    if (value < 0 || !target || !Pictures.DigitsSurface || !Pictures.DigitFrames.GetRectByName(font, &f))
        return;
    // Ten digits would ask for a glyph past "9".
    if (value > kHudMaxNumber) value = kHudMaxNumber;
    const int w = f.right - f.left;
    bool started = false;
    // Goes from the ninth digit down. Leading zeros are skipped, but d > 1 lets a plain 0 be
    // drawn, and the zero inside 305 appears because a digit came before it.
    for (int d = 100000000; d >= 1; d /= 10) {
        const int digit = value / d;
        value %= d;
        if (!digit && !started && d > 1) continue;
        started = true;
        // The digits lie side by side from the rectangle of "0": if that spans 0 to 14, a 3 is
        // taken from 42 to 56.
        RECT glyph{f.left + digit * w, f.top, f.right + digit * w, f.bottom};
        // Clipping works on copies, so a digit cut at the edge does not shift the ones after it.
        int gx = x, gy = y;
        if (Graphics::ClipBlit(&gx, &gy, &glyph))
            target->BltFast(gx, gy, Pictures.DigitsSurface, &glyph, DDBLTFAST_SRCCOLORKEY);
        x += w + 1;
    }
}

}  // namespace Hud
