// A game in progress: the episode it runs in, a new game, the start of
// each stage and its short start sequence, warps, secret stages and the
// stage-end rule, pause, and the game's end.

#include "play/Game.h"

#include <cstdio>
#include <cstring>

#include "Engine/Core/Clock.h"
#include "Engine/Core/IniFile.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Screen.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/LoadScreen.h"
#include "Engine/Sound/Music.h"
#include "play/Bonus.h"
#include "play/Controls.h"
#include "play/Counts.h"
#include "play/GameScreen.h"
#include "play/Hud.h"
#include "play/MenuSlots.h"
#include "play/Messages.h"
#include "play/PlayRun.h"
#include "play/Session.h"
#include "play/Snapshot.h"
#include "play/Stage.h"
#include "play/Tips.h"
#include "play/actors/Creatures.h"
#include "play/actors/Heroes.h"
#include "world/Episode.h"
#include "world/World.h"

// The stage numbers IsSecretLevel accepts, in the order NextSecretLevel hands them out.
const int SecretLevels[kSecretLevels] = {111, 112, 113, 114, 115};

namespace Game {

// GameStarted is cleared first and set again just before the successful return, so both refusals
// leave no game started, with the old world already reset and the old HUD and animations released.
int LoadEpisode(Play p, int episodeIndex, int newGame) {
    p.session.GameStarted = 0;
    p.world.Reset();
    Hud::Release();
    ReleaseAnimations();
    Menus::Close(MenuId::Cursor);
    Menus::Close(MenuId::Background);

    Episodes::LoadList(p.world);
    // The index is checked against the list just read, before it is used on EpisodeTable.
    if (episodeIndex < 0 || episodeIndex >= p.world.EpisodeCount) {
        LogPrintf("Load game episode %d refused: the list holds %d\n", episodeIndex, p.world.EpisodeCount);
        return 0;
    }
    const EpisodeEntry& entry = p.world.EpisodeTable[episodeIndex];
    p.session.CurrentEpisode = episodeIndex;
    LogPrintf("\n\n\nLoad game episode %s\n", entry.blockName);

    char progress[kEpisodeIniPathSize], ini[kEpisodeIniPathSize];
    std::snprintf(progress, sizeof progress, "Data\\Levels\\%s\\progress_files.ini", entry.path);
    BeginLoading(progress, Texts.GetText("Loading_game"));
    std::snprintf(ini, sizeof ini, "Levels\\%s\\episode.ini", entry.path);
    p.world.LoadEpisodeData(ini);
    std::snprintf(p.session.EpisodeDir, sizeof p.session.EpisodeDir, "Levels\\%s", entry.path);
    if (!p.world.WorldReady) {
        // This path closes the loading screen too, so that BeginLoading does not stay without its
        // EndLoading.
        EndLoading(progress);
        LogPrintf("Load game episode %s failed: its world could not be read\n", entry.blockName);
        return 0;
    }
    Tips::Load();
    Hud::Load();
    LoadAnimations();
    EndLoading(progress);

    // NewGame builds the path of const.ini from EpisodeDir, so the directory has to be set before
    // this call. With another newGame value the session's stage, lives and scores are left as they
    // are.
    if (newGame == 1) NewGame(p, 1, p.session.TwoPlayers, p.session.SharedLivesMode);
    Screen::SwitchTo(&TheGameScreen(), 0);
    p.session.GameStarted = 1;
    LogPrintf("\n");
    LogPrintf("-----------------------------\n");
    LogPrintf("Game started\n");
    Graphics::ReportVRAM();
    LogPrintf("-----------------------------\n");
    return 1;
}

// Reports without starting anything. The text goes to why only on failure, and why may be null.
// The message counts episodes from 1, so index 4 is named as episode 5.
int CheckEpisode(World& world, int episodeIndex, std::string* why) {
    if (world.EpisodeCount == 0) Episodes::LoadList(world);
    char text[kEpisodeIniPathSize + 64];
    if (episodeIndex < 0 || episodeIndex >= world.EpisodeCount) {
        std::snprintf(text, sizeof text, "Levels\\Levels.txt names no episode %d", episodeIndex + 1);
    } else {
        EpisodeStages stages;
        if (Episodes::ReadStages(world, episodeIndex, stages)) return 1;
        std::snprintf(text, sizeof text, "Levels\\%s\\episode.ini cannot be read",
                      world.EpisodeTable[episodeIndex].path);
    }
    if (why) *why = text;
    return 0;
}

void NewGame(Play p, int startLevel, int twoPlayers, int sharedLives) {
    // A fresh game: nothing of the last one (a warp under way, a secret
    // stage's return, stashed scores) carries over. The episode stays.
    Session fresh;
    // These three fields are what survives the replaced session; a field that has to outlast a new
    // game must be copied here as well.
    fresh.GameStarted = p.session.GameStarted;
    fresh.CurrentEpisode = p.session.CurrentEpisode;
    std::memcpy(fresh.EpisodeDir, p.session.EpisodeDir, sizeof fresh.EpisodeDir);
    // The handles live in the session and stage about to be overwritten, so the messages are
    // killed first; afterwards their handles would be gone.
    Messages::Kill(p.session.GameMessageHandle);
    Messages::Kill(p.session.PressKeyHandle);
    p.session = fresh;
    p.session.TwoPlayers = twoPlayers;
    p.session.SharedLivesMode = sharedLives;
    p.session.GameRunning = 1;
    Messages::Kill(p.stage.HurryMessageHandle);
    Stage stage;
    // The generation counters outlive the stage and each goes up by one, so a generation number
    // remembered from the last game no longer matches its slot.
    std::memcpy(stage.CreatureGenerations, p.stage.CreatureGenerations, sizeof stage.CreatureGenerations);
    for (uint32_t& g : stage.CreatureGenerations) ++g;
    p.stage = stage;

    // A count the pool can hold doubled; none below zero.
    const float start = p.world.Constants.lives_at_start;
    // A start value of 3.7 gives 3, -2 gives 0, and 2e9 is held at 1000000000, whose double still
    // fits a 32-bit int. NaN fails both comparisons and gives 0.
    const int lives = start >= 1e9f ? 1000000000 : start >= 0 ? int(start) : 0;
    if (sharedLives) {
        p.session.SharedLives = 2 * lives;
    } else {
        p.session.Heroes[0].lives = p.session.Heroes[1].lives = lives;
    }
    p.session.Heroes[0].nextLife = p.session.Heroes[1].nextLife = 30000;
    p.session.Counters.deathStage = uint16_t(startLevel);

    char path[kEpisodeDirSize + 16];
    std::snprintf(path, sizeof path, "%s\\%s", p.session.EpisodeDir, "const.ini");
    {
        IniFile ini(path);
        ini.SetSection("Settings");
        p.world.Constants.Read(ini);
    }
    // Only a log line; the value is kept and used as read.
    if (p.world.Constants.last_stage > 111)
        LogPrintf("last_stage %d lies past the first secret stage 111\n", p.world.Constants.last_stage);

    // The handle is stored after the session was replaced, so the next NewGame or EndGame can find
    // it. StartStage comes last because RequestStage compares with the last_stage just read.
    if (!twoPlayers) p.session.GameMessageHandle = Messages::Show(MessageKind::JoinPlayer2);
    StartStage(p, startLevel);
}

// XOR with the same mask twice gives the number back, so stage 5 reaches RequestStage as 5 again.
void StartStage(Play p, int n) { StartLevel(p, uint32_t(n) ^ kStageMask, kStageMask); }

// Request and load in one go, for callers outside the frame's update. If RequestStage records
// nothing, there is nothing to load unless an earlier request was still waiting.
void StartLevel(Play p, uint32_t masked, uint32_t mask) {
    RequestStage(p, int(masked ^ mask));
    LoadRequestedStage(p);
}

// The stage numbered last_stage is not played: with last_stage 101, clearing stage 100 asks for
// 101 and opens the win menu. Otherwise the wish is only noted, and a second request before the
// load replaces the first.
void RequestStage(Play p, int n) {
    if (n == p.world.Constants.last_stage) {
        FXPlayMusic("Bonus", 0, 1, 0xA04);
        // Scores set aside for a secret stage go back to the heroes before the win menu opens.
        ReturnStashedScores(p.session);
        Menus::Open(MenuId::WinMenu);
        return;
    }
    // Stage 255 is final: nothing follows it, and nothing is redone.
    if (p.session.LevelNumber.Get() == 255) return;
    p.session.StageAsked = 1;
    p.session.StageAskedNumber = n;
}

bool StageRequested(const Session& session) { return session.StageAsked != 0; }

void LoadRequestedStage(Play p) {
    if (!p.session.StageAsked) return;
    // The number is copied and the request cleared before loading, so the same request is not
    // served twice and one made during the load is not wiped.
    const int n = p.session.StageAskedNumber;
    p.session.StageAsked = 0;
    p.session.StageAskedNumber = 0;
    GameClock::Set(0);
    // Runs before LoadLevel, while the stage being left is still in place.
    Bonus::RecordLevelState(p);
    // A secret stage returns before the capture, so the snapshot taken here stays that of the last
    // ordinary stage.
    if (IsSecretLevel(n)) {
        LoadLevel(p, n);
        return;
    }
    // Queued warps end at stages 100 and 200. Warping 5 stages from 97 passes 98 and 99, then the
    // queue is emptied on loading 100 and play begins there.
    if (n == 100 || n == 200) p.session.WarpsQueued = 0;
    LoadLevel(p, n);
    GameSnapshot::Capture(p);
}

// Driven by stage.Frame, which this method does not advance: the spawning hangs on the frame being
// exactly 30, so each start must pass that value once. The sequence ends by clearing
// LevelStarting.
void LevelStartSequence(Play p) {
    Stage& stage = p.stage;
    Session& session = p.session;
    // The retort animation moves only once a hero slot is taken. Its "End" event is looked for
    // before stepping, so it is noticed on the call after the step that reached it.
    if (stage.Creatures[0].kind != KindFree || stage.Creatures[1].kind != KindFree) {
        Animation* retort = PlayAnims.Retort.get();
        const char* event = retort ? retort->GetEventName(&stage.LevelStartAnimState) : nullptr;
        if (event && strcasecmp(event, "End") == 0)
            stage.LevelStartReady = 1;
        else if (retort)
            retort->Update(&stage.LevelStartAnimState, nullptr, 1);
    }
    if (stage.Frame == 30) {
        // A stage that is merely passed through is left here, before any hero or monster is
        // spawned.
        if (session.WarpsQueued != 0) {
            --session.WarpsQueued;
            RequestStage(p, session.LevelNumber.Get() + 1);
            return;
        }
        // The count restarts so that the list is rebuilt, not appended to. Elements beyond
        // kMaxRespawnPoints are ignored.
        stage.RespawnPointCount = 0;
        if (Level* level = p.world.CurrentLevel)
            for (PlacedElement& e : level->elements)
                if ((e.flags & PlacedPresent) && e.CONTROL == ControlRespawnMonster &&
                    stage.RespawnPointCount < kMaxRespawnPoints)
                    stage.RespawnPoints[stage.RespawnPointCount++] = &e;
        // With shared lives, HeroPresent decides who appears; with separate lives, a hero who has
        // none left stays out; alone, hero 1 is spawned without a check.
        if (session.SharedLivesMode) {
            if (session.HeroPresent[0]) SpawnHero(p, 1);
            if (session.HeroPresent[1]) SpawnHero(p, 2);
        } else if (session.TwoPlayers) {
            if (session.Heroes[0].lives != 0) SpawnHero(p, 1);
            if (session.Heroes[1].lives != 0) SpawnHero(p, 2);
        } else {
            SpawnHero(p, 1);
        }
        // The loop is bounded by the array as well as by the count. Entries of a kind below
        // KindVedro are not spawned here, and an entry whose spawn yields null is passed over.
        for (int i = 0; i < stage.MonsterCount && i < kMaxMonsterEntries; ++i) {
            const MonsterEntry& e = stage.MonsterList[i];
            if (e.kind < KindVedro) continue;
            Creature* c = Creatures::Spawn(p.world, stage, e.kind, e.x, e.y);
            if (!c) continue;
            c->cooldown = 0;
            c->facing = e.facing;
            c->hitPoints = p.world.Constants.creatures[e.kind].hit;
            // facing also carries movement flags, so the bit is added with OR and the direction
            // from the entry stays.
            if (e.kind == KindKran || e.kind == KindBoss) c->facing |= kMovingUp;
        }
        session.PressKeyHandle = Messages::Show(MessageKind::PressAnyKey, session.PressKeyHandle);
    }
    // A key code below 256 counts as a press. The wait opens at frame 61, well after the spawn at
    // frame 30, and needs the retort finished.
    if (stage.Frame > 60 && stage.LevelStartReady &&
        (Input::FirstKeyPressed() < 256 || Controls::FirePressed(1) || Controls::FirePressed(2))) {
        Messages::Kill(session.PressKeyHandle);
        // Play counts its frames from 0 again, apart from the start sequence.
        stage.Frame = 0;
        stage.LevelStarting = 0;
        Bonus::ScheduleNext(p);
    }
}

// Takes the first step itself and leaves the rest to LevelStartSequence: warping 3 from stage 10
// queues 2 and asks for 11, whose start asks for 12, whose start asks for 13. On a secret stage
// nothing is warped and the queue is dropped; n below 1 changes nothing.
void WarpLevels(Play p, int n) {
    const int current = p.session.LevelNumber.Get();
    if (IsSecretLevel(current)) {
        p.session.WarpsQueued = 0;
        return;
    }
    if (n < 1) return;
    p.session.WarpsQueued = n - 1;
    p.session.LevelNumber.Set(current + 1);
    RequestStage(p, current + 1);
}

int IsSecretLevel(int n) {
    for (int s : SecretLevels)
        if (n == s) return 1;
    return 0;
}

// The position is kept in ThePlayRun, not in the session, so a new game goes on with the rotation.
// Index 4 gives 115 and wraps to 0; a stored index out of range restarts at 111.
int NextSecretLevel() {
    // After the fifth the first comes again.
    if (ThePlayRun.SecretIndex < 0 || ThePlayRun.SecretIndex >= kSecretLevels) ThePlayRun.SecretIndex = 0;
    const int n = SecretLevels[ThePlayRun.SecretIndex];
    ThePlayRun.SecretIndex = (ThePlayRun.SecretIndex + 1) % kSecretLevels;
    return n;
}

// SecretWarp is cleared even for one player, or the stage end would take the secret way again.
// Scores are added to the stash, not assigned: with 5000 set aside and 700 earned in a secret
// stage, entering another makes it 5700.
void StashScores(Session& session) {
    session.SecretWarp = 0;
    if (!session.TwoPlayers) return;
    for (int i = 0; i < 2; ++i) {
        AddScore(session.StashedScores[i], session.Heroes[i].score);
        session.Heroes[i].score = 0;
    }
    session.ScoresStashed = 1;
}

void ReturnStashedScores(Session& session) {
    // The flag makes a second call harmless, so the callers need not know whether anything was set
    // aside.
    if (!session.ScoresStashed) return;
    for (int i = 0; i < 2; ++i) {
        AddScore(session.Heroes[i].score, session.StashedScores[i]);
        session.StashedScores[i] = 0;
    }
    session.ScoresStashed = 0;
}

// Runs in three phases once no monster is alive: OnLevelCleared is called while LevelEndFrame is
// 0, then the rule waits until Frame has passed LevelEndFrame, then it picks the next stage.
void StageEndRule(Play p) {
    Stage& stage = p.stage;
    if (stage.MonstersAlive != 0) return;
    if (stage.LevelEndFrame == 0) {
        OnLevelCleared(p);
        return;
    }
    if (stage.Frame <= stage.LevelEndFrame) return;
    Session& session = p.session;
    const int current = session.LevelNumber.Get();
    if (session.SecretWarp) {
        // From a secret stage the way back stays the one from the stage
        // first left: a secret stage's number would lead back into itself.
        if (!IsSecretLevel(current)) session.ReturnLevel = current;
        StashScores(session);
        RequestStage(p, NextSecretLevel());
    } else if (IsSecretLevel(current)) {
        ReturnStashedScores(session);
        // Leaving stage 20 through a secret warp keeps 20 as ReturnLevel, so the secret stage is
        // followed by 21.
        RequestStage(p, session.ReturnLevel + 1);
    } else {
        RequestStage(p, current + 1);
    }
}

void SecretLevelItemRain(Play p) {
    if (p.stage.Frame % 20 != 0) return;
    // Two separate statements fix the order of the draws, which function arguments would not. A
    // second draw of 1234 gives 434 from b % 800 and 584 from b % 700 + 50.
    const int a = RandomDraw(RandomCursor2);
    const int b = RandomDraw(RandomCursor2);
    // Numbers 0 to 108; the value passed on grows by 1000 for every ten, so item 57 brings 5000.
    const int item = a % 109;
    Bonus::Create(p, item, 0, (item / 10) * 1000, b % 800, 0, b % 700 + 50, 0);
}

// Without a started game this does nothing. Pending key presses are dropped on both changes, so
// the press that paused or resumed is not read again.
void SetPaused(Session& session, int on) {
    if (!session.GameStarted) return;
    Input::ConsumeKeyPresses();
    if (on) {
        session.GameRunning = 0;
        if (!Menus::IsOpen(MenuId::Cursor)) Menus::Open(MenuId::Cursor);
    } else {
        session.GameRunning = 1;
        Menus::Close(MenuId::Cursor);
        Menus::Close(MenuId::Background);
    }
}

// The session itself is not cleared: scores and lives stay readable, with stashed scores added
// back, until NewGame replaces it.
void EndGame(Play p, int) {
    // Nothing of the game stays on screen over the menus.
    Messages::Kill(p.stage.HurryMessageHandle);
    p.stage.HurryShown = 0;
    Messages::Kill(p.session.PressKeyHandle);
    Messages::Kill(p.session.GameMessageHandle);
    Tips::Hide();
    ReturnStashedScores(p.session);
    p.session.GameStarted = 0;
    p.world.Reset();
    Hud::Release();
    ReleaseAnimations();
}

int IsGameStarted(const Session& session) { return session.GameStarted; }

}  // namespace Game
