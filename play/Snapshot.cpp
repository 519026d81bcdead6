/*
 * Packs the session into a flat byte record and unpacks it again. Capture and Restore walk the
 * same offsets through PutHero and GetHero, so a change to one side needs the same change on the
 * other. IsValidRecord judges a record's bytes before Restore overwrites the session with them.
 */
#include "play/Snapshot.h"

#include <bit>
#include <cstring>

#include "Engine/Core/Log.h"
#include "play/Game.h"
#include "play/PlayRun.h"
#include "play/Session.h"
#include "world/World.h"

namespace {

// The counters go in as they lie in memory: their layout is the file's.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(PlayCounters) == 80);

constexpr int kHeroBlock = 52;
// Two hero blocks of 52 bytes end at 104, and the 80 bytes of counters fill 112 to 191, right up
// to the two-player flag.
constexpr int kEpisodeAt = 104, kStageAt = 108, kCountersAt = 112;
constexpr int kTwoPlayersAt = 192, kSharedAt = 196, kReservedAt = 200;

// Lowest byte first: 0x01020304 is stored as 04 03 02 01. Going byte by byte also spares the
// record any alignment need.
void Put32(uint8_t* at, int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(u >> (8 * i));
}

int32_t Get32(const uint8_t* at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(at[i]) << (8 * i);
    return int32_t(u);
}

// The order of this table is the record's order, so moving an entry would swap power-ups in
// existing records. i must be 0 to 10; the pointer leads into the caller's u.
uint8_t* PowerUpBytes(PowerUps& u, int i) {
    uint8_t* order[11] = {&u.fastShot,   &u.rapidFire, &u.longShot,       &u.fastRun,
                          &u.ringJump,   &u.ringRun,   &u.ringShot,       &u.specialShots,
                          &u.fireAttack, &u.iceAttack, &u.lightningAttack};
    return order[i];
}

// Lives and hearts come from the caller, since under shared lives they are not the hero's own.
// Bytes 27, 50 and 51 are not written and keep what the record held.
void PutHero(uint8_t* b, const HeroStats& h, int lives, int hearts) {
    Put32(b + 0, h.nextLife);
    Put32(b + 4, h.score);
    Put32(b + 8, lives);
    Put32(b + 12, hearts);
    // A copy, because PowerUpBytes needs a non-const record.
    PowerUps u = h.powerUps;
    for (int i = 0; i < 11; ++i) b[16 + i] = *PowerUpBytes(u, i);
    Put32(b + 28, h.specialTimer);
    Put32(b + 32, h.fireTimer);
    Put32(b + 36, h.iceTimer);
    Put32(b + 40, h.lightningTimer);
    std::memcpy(b + 44, h.letters, 6);
}

void GetHero(const uint8_t* b, HeroStats& h, int* lives, int* hearts) {
    h.nextLife = Get32(b + 0);
    h.score = Get32(b + 4);
    *lives = Get32(b + 8);
    *hearts = Get32(b + 12);
    for (int i = 0; i < 11; ++i) *PowerUpBytes(h.powerUps, i) = b[16 + i];
    h.specialTimer = Get32(b + 28);
    h.fireTimer = Get32(b + 32);
    h.iceTimer = Get32(b + 36);
    h.lightningTimer = Get32(b + 40);
    std::memcpy(h.letters, b + 44, 6);
}

}  // namespace

namespace GameSnapshot {

void Capture(Play p) { Capture(p, &ThePlayRun.GameRecord); }

void Capture(Play p, GameRecordBytes* into) {
    ++ThePlayRun.Captures;
    const Session& s = p.session;
    uint8_t* b = into->bytes;
    for (int hero = 0; hero < 2; ++hero) {
        // Hero 2's block keeps what it held in a one-player game.
        if (hero == 1 && s.TwoPlayers != 1) break;
        const HeroStats& h = s.Heroes[hero];
        // Under shared lives the common pool goes into the block of each hero captured, so Restore
        // can read it from either.
        const int lives = s.SharedLivesMode ? s.SharedLives : h.lives;
        const int hearts = s.SharedLivesMode ? s.SharedHearts : h.hearts;
        PutHero(b + hero * kHeroBlock, h, lives, hearts);
    }
    Put32(b + kEpisodeAt, s.CurrentEpisode);
    Put32(b + kStageAt, s.LevelNumber.Get());
    std::memcpy(b + kCountersAt, &s.Counters, sizeof s.Counters);
    Put32(b + kTwoPlayersAt, s.TwoPlayers);
    Put32(b + kSharedAt, s.SharedLivesMode);
    Put32(b + kReservedAt, int32_t(s.SnapshotReserved));
    // Clears bytes 204 to 459, the tail after the last field.
    std::memset(b + kSnapshotSize, 0, kGameRecordSize - kSnapshotSize);
}

void Restore(Play p, const GameRecordBytes& from) {
    Session& s = p.session;
    const uint8_t* b = from.bytes;
    const int heroes = Get32(b + kTwoPlayersAt) == 1 ? 2 : 1;
    for (int hero = 0; hero < heroes; ++hero) {
        int lives = 0, hearts = 0;
        GetHero(b + hero * kHeroBlock, s.Heroes[hero], &lives, &hearts);
        // This tests the session's mode, not the record's, which is copied in only further down.
        // The new game must therefore already have been started with the record's flag, or lives
        // and hearts land in the wrong fields.
        if (s.SharedLivesMode) {
            s.SharedLives = lives;
            s.SharedHearts = hearts;
        } else {
            s.Heroes[hero].lives = lives;
            s.Heroes[hero].hearts = hearts;
        }
    }
    s.CurrentEpisode = Get32(b + kEpisodeAt);
    // The record holds the plain number; Set masks it again.
    s.LevelNumber.Set(Get32(b + kStageAt));
    std::memcpy(&s.Counters, b + kCountersAt, sizeof s.Counters);
    s.TwoPlayers = Get32(b + kTwoPlayersAt);
    s.SharedLivesMode = Get32(b + kSharedAt);
    s.SnapshotReserved = uint32_t(Get32(b + kReservedAt));
}

// The first failing test gives the logged reason. Hero 2's lives count only in a two-player
// record, as a one-player capture leaves that block untouched.
bool IsValidRecord(const World& world, const GameRecordBytes& record) {
    const uint8_t* b = record.bytes;
    const int episode = Get32(b + kEpisodeAt), stage = Get32(b + kStageAt);
    const int two = Get32(b + kTwoPlayersAt), shared = Get32(b + kSharedAt);
    const char* why = nullptr;
    if (episode < 0 || episode >= world.EpisodeCount)
        why = "episode outside the list";
    else if (stage < 1 || stage >= world.Constants.last_stage || Game::IsSecretLevel(stage))
        why = "no normal stage";
    else if ((two != 0 && two != 1) || (shared != 0 && shared != 1))
        why = "a game mode flag is neither 0 nor 1";
    else if (Get32(b + 8) < 0 || (two == 1 && Get32(b + kHeroBlock + 8) < 0))
        why = "negative lives";
    if (!why) return true;
    LogPrintf("Saved game refused (episode %d, stage %d, flags %d %d): %s\n", episode, stage, two, shared,
              why);
    return false;
}

int RecordEpisode(const GameRecordBytes& r) { return Get32(r.bytes + kEpisodeAt); }
int RecordStage(const GameRecordBytes& r) { return Get32(r.bytes + kStageAt); }
int RecordTwoPlayers(const GameRecordBytes& r) { return Get32(r.bytes + kTwoPlayersAt); }
int RecordSharedLives(const GameRecordBytes& r) { return Get32(r.bytes + kSharedAt); }

int CaptureCount() { return ThePlayRun.Captures; }

}  // namespace GameSnapshot
