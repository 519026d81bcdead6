/*
 * Turns a text script into a repeatable run of the game and reduces the state of play to one
 * 64-bit number that runs can be compared by. Parse fills a Script; ApplySettings and Seed fix the
 * settings and random numbers, which must be in place before StartGame for runs to match.
 * BeforeFrame then feeds in the events due at each frame, and StateDigest reads the global stage
 * and session. WithDigests writes results back into the script's text, and EndRun takes everything
 * down.
 */
#include "play/ReplayScript.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Screen.h"
#include "Engine/Core/Settings.h"
#include "Engine/Graphics/D3DEffects.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Shell/App.h"
#include "Engine/Sound/FXSystem.h"
#include "play/Bonus.h"
#include "play/Controls.h"
#include "play/Game.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/Actors.h"
#include "world/World.h"

namespace replay {

namespace {

// Base 0 lets the prefix choose: "0x10" is 16 and "010" is 8. Trailing characters such as in "12a"
// are refused, and out is left alone on failure.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 0);
    if (*end) return false;
    out = int(v);
    return true;
}

// 64-bit FNV-1a: each byte is xored in, then multiplied through, so the order of the Add calls
// counts as much as the values.
struct Fnv {
    uint64_t h = 0xcbf29ce484222325ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    }
    template <class T>
    void Add(const T& v) {
        // Hashes the bytes as they lie in memory, so changing a field's type changes the digest
        // even when its value is the same.
        Bytes(&v, sizeof v);
    }
    // frameStart is left out of the digest, though the trace prints it.
    void Anim(const AnimState& a) {
        Add(a.sequence);
        Add(a.frame);
        Add(a.direction);
    }
};

}  // namespace

// Stops at the first bad line and names it in error; script then keeps what was read up to there.
// Results are appended to lists, so script should come in fresh.
bool Parse(const std::string& text, Script& script, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Blank and comment lines are kept as well, so that WithDigests can give back the whole
        // text.
        script.lines.push_back(line);
        const std::string body = line.substr(0, line.find('#'));
        std::istringstream words(body);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        auto bad = [&] {
            error = "line " + std::to_string(number) + ": " + line;
            return false;
        };
        int v[5] = {};
        // The word count must match exactly: "seed 1 2" fails ints(1, 1), falls through the chain
        // and is reported as bad.
        auto ints = [&](size_t from, size_t n) {
            if (w.size() != from + n) return false;
            for (size_t i = 0; i < n; ++i)
                if (!ParseInt(w[from + i], v[i])) return false;
            return true;
        };
        const std::string& c = w[0];
        if (c == "seed" && ints(1, 1)) {
            script.seed = uint32_t(v[0]);
        } else if (c == "stage" && ints(1, 1)) {
            script.stage = v[0];
        } else if (c == "frames" && ints(1, 1)) {
            script.frames = v[0];
        } else if (c == "players" && w.size() == 4 && w[2] == "shared" && ParseInt(w[1], v[0]) &&
                   ParseInt(w[3], v[1])) {
            script.players = v[0];
            script.shared = v[1];
        } else if (c == "device" && ints(1, 2) && (v[0] == 1 || v[0] == 2) && (v[1] == 0 || v[1] == 1)) {
            // Players are 1 and 2 in the script but 0 and 1 in the array.
            script.devices[v[0] - 1] = v[1];
        } else if (c == "key" && w.size() == 4 && ParseInt(w[1], v[0]) && ParseInt(w[2], v[1]) &&
                   (w[3] == "down" || w[3] == "up")) {
            script.events.push_back({v[0], Event::Key, v[1], w[3] == "down", 0, 0});
        } else if (c == "joy" && ints(1, 5)) {
            // Order of words: frame, pad, x, y, then the buttons as a bit mask. The pad number
            // counts from 0 and is checked only in BeforeFrame.
            script.events.push_back({v[0], Event::Joy, v[1], v[2], v[3], v[4]});
        } else if (c == "warp" && ints(1, 2)) {
            script.events.push_back({v[0], Event::Warp, v[1], 0, 0, 0});
        } else if (c == "clear" && ints(1, 1)) {
            script.events.push_back({v[0], Event::Clear, 0, 0, 0, 0});
        } else if (c == "overlay" && w.size() == 2 && w[1].find_first_of("/\\.") == std::string::npos) {
            // Slashes and dots are refused, so the overlay is a bare name and never a path.
            script.overlay = w[1];
        } else if (c == "item" && ints(1, 4)) {
            script.events.push_back({v[0], Event::Item, v[1], v[2], v[3], 0});
        } else if (c == "letter" && ints(1, 3)) {
            script.events.push_back({v[0], Event::Letter, v[1], v[2], 0, 0});
        } else if (c == "expect" && w.size() == 3 && ParseInt(w[1], v[0])) {
            script.expects.push_back({v[0], w[2]});
        } else {
            return bad();
        }
    }
    if (script.frames <= 0) {
        error = "no frames";
        return false;
    }
    return true;
}

// Always 16 digits with leading zeros, so digests compare as text: 255 gives 00000000000000ff.
std::string Hex(uint64_t v) {
    char s[20];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
    return s;
}

// Each slot's in-use mark is hashed first and the rest skipped when it is free, so leftovers in
// unused creatures, bubbles, items and bullets cannot alter the result. Adding, dropping or
// reordering a field changes the digests, and recorded expect lines must then be renewed.
uint64_t StateDigest() {
    const Stage& st = TheStage;
    const Session& se = TheSession;
    Fnv f;
    for (const Creature& c : st.Creatures) {
        f.Add(c.kind);
        if (!c.kind) continue;
        f.Add(c.x), f.Add(c.y), f.Add(c.w), f.Add(c.h), f.Add(c.timer), f.Add(c.vx), f.Add(c.vy);
        f.Add(c.action), f.Add(c.invulnerable), f.Add(c.facing), f.Add(c.counter), f.Add(c.hitPoints);
        f.Add(c.walked), f.Add(c.cooldown), f.Add(c.angry), f.Add(c.onGround), f.Add(c.wasOnGround);
        f.Add(c.onVedro), f.Add(c.fallDistance), f.Add(c.lastPickupFrame), f.Add(c.pickupCombo);
        f.Add(c.onLift), f.Add(c.liftX), f.Add(c.liftY);
        f.Anim(c.anim);
    }
    for (const Bubble& b : st.Bubbles) {
        f.Add(b.active);
        if (!b.active) continue;
        f.Add(b.kind), f.Add(b.x), f.Add(b.y), f.Add(b.timer), f.Add(b.action), f.Add(b.special);
    }
    for (const BonusItem& b : st.BonusItems) {
        f.Add(b.item);
        if (!b.item) continue;
        f.Add(b.action), f.Add(b.score), f.Add(b.x), f.Add(b.y), f.Add(b.vanishFrame);
    }
    for (const Bullet& b : st.Bullets) {
        f.Add(b.used);
        if (b.used) f.Add(b.kind), f.Add(b.x), f.Add(b.y);
    }
    // Popups are hashed whole, unused ones included.
    for (const ScorePopup& p : st.ScorePopups) f.Add(p);
    for (const HeroStats& h : se.Heroes) {
        f.Add(h.score), f.Add(h.lives), f.Add(h.hearts), f.Add(h.nextLife), f.Add(h.powerUps);
    }
    f.Add(se.Counters);
    f.Add(st.Frame), f.Add(st.LevelStarting), f.Add(st.LevelStartReady), f.Add(st.MonstersAlive);
    f.Add(st.LevelEndFrame), f.Add(st.HurryShown);
    f.Anim(st.LevelStartAnimState);
    f.Add(se.LevelNumber.Get()), f.Add(se.WarpsQueued), f.Add(se.TwoPlayers), f.Add(se.SharedLives);
    // The cursors reveal an extra random draw even before it has changed anything else in the
    // state.
    f.Add(RandomCursor), f.Add(RandomCursor2), f.Add(RandomCursor3);
    if (std::getenv("WM_REPLAY_TRACE"))
        std::fprintf(stderr, "frame %u stage %d cursors %d %d %d anim %d %d %u\n", st.Frame,
                     se.LevelNumber.Get(), RandomCursor, RandomCursor2, RandomCursor3,
                     st.LevelStartAnimState.sequence, st.LevelStartAnimState.frame,
                     st.LevelStartAnimState.frameStart);
    if (std::getenv("WM_REPLAY_TRACE"))
        for (int i = 0; i < kMaxCreatures; ++i)
            if (st.Creatures[i].kind)
                std::fprintf(stderr, "  slot %d kind %d at %.1f,%.1f action %d\n", i, st.Creatures[i].kind,
                             double(st.Creatures[i].x), double(st.Creatures[i].y), st.Creatures[i].action);
    return f.h;
}

void ApplySettings(const Script& script) {
    // The reset comes first: it clears out settings from earlier use, and would undo the lines
    // below if it came later.
    ResetSettingsToDefaults();
    Settings.Fullscreen = 0;
    Settings.Limit60Fps = 0;
    Settings.DetailLevel = 1;
    Settings.SoundEnable = 1;
    EffectsEnabled = 1;
    for (int i = 0; i < 2; ++i) {
        Settings.InputDevice[i] = script.devices[i];
        Settings.PlayerJoystick[i] = uint8_t(i);
    }
}

void Seed(const Script& script) {
    PortableSrand(script.seed);
    RandomSeed(script.seed);
}

void StartGame(Play p, const Script& script) {
    // Any player count other than 2 means a one-player game.
    p.session.TwoPlayers = script.players == 2;
    p.session.SharedLivesMode = script.shared;
    // When the episode does not load, no game is started and nothing is reported here.
    if (Game::LoadEpisode(p, 0, 0)) Game::NewGame(p, script.stage, p.session.TwoPlayers, script.shared);
}

// Scans the whole list each time, so events need not be sorted by frame, and those of one frame
// run in script order. pads must live across calls, as it holds the last state of both pads.
void BeforeFrame(Play p, const Script& script, int frame, Pads& pads) {
    plat::JoystickState* joys = pads.joys;
    for (const Event& e : script.events) {
        if (e.frame != frame) continue;
        switch (e.kind) {
            case Event::Key:
                plat::ScriptKey(e.a, e.b != 0);
                break;
            case Event::Joy:
                if (e.a >= 0 && e.a < 2) {
                    joys[e.a].x = e.b;
                    joys[e.a].y = e.c;
                    // Bit i of the mask is button i: 5 presses buttons 0 and 2 and releases the
                    // others.
                    for (int i = 0; i < plat::kJoyButtons; ++i)
                        joys[e.a].buttons[i] = ((e.d >> i) & 1) ? 0x80 : 0;
                    plat::ScriptJoystickCount(2);
                    plat::ScriptJoystick(e.a, joys[e.a]);
                }
                break;
            case Event::Warp:
                // Between two frames: the stage asked for loads at once.
                Game::WarpLevels(p, e.a);
                Game::LoadRequestedStage(p);
                break;
            case Event::Clear:
                // Begins past the heroes' slots, so they survive the clearing.
                for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i)
                    if (p.stage.Creatures[i].kind) FreeCreature(p.stage, p.stage.Creatures[i]);
                break;
            case Event::Item:
                // Create may return null, and the event is then dropped. The item always lands on
                // hero 1's spot, whichever hero is to pick it up.
                if (BonusItem* b = Bonus::Create(p, e.a, 0, e.c, 0, 0, 0, 0)) {
                    const Creature& hero = p.stage.Creatures[0];
                    b->effect = uint16_t(e.b);
                    b->action = ACT_PI_STAND;
                    b->x = b->targetX = int16_t(int(hero.x));
                    b->y = b->targetY = int16_t(int(hero.y));
                }
                break;
            case Event::Letter:
                // The hero is checked here because it becomes an index; CollectLetter checks the
                // letter itself.
                if (e.a == 1 || e.a == 2) Game::CollectLetter(p, p.session.Heroes[e.a - 1], e.b);
                break;
        }
    }
    // Runs on every call, with or without events, so game time follows the frame count: 100 frames
    // are 1600 ticks.
    plat::ScriptAdvanceTicks(16);
}

// Works from the game down to the platform, so that each layer is released while those beneath it
// still stand.
void EndRun() {
    Screen::ReleaseCurrent();
    Game::EndGame(ThePlay(), 0);
    EngineRelease();
    KillAllProcesses();
    FXRelease();
    Graphics::Release();
    plat::Shutdown();
}

// Digests are matched by position, not by frame: the first goes to the first expect line of the
// text, so they must come in that order. Expect lines beyond the last digest stay as they were.
std::string WithDigests(const Script& script, const std::vector<std::string>& digests) {
    std::string out;
    size_t next = 0;
    for (const std::string& line : script.lines) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string first, frame;
        words >> first >> frame;
        // A replaced line is rebuilt from its first two words, so a remark after # on it is
        // dropped.
        if (first == "expect" && next < digests.size())
            out += "expect " + frame + " " + digests[next++] + "\n";
        else
            out += line + "\n";
    }
    return out;
}

}  // namespace replay
