/*
 * Copies the running session into a fixed byte record and back again, field by field at set
 * offsets. Each hero takes a 52-byte block, the first at 0 and the second at 52, followed by the
 * session's own values and the raw counters. The writing and reading helpers mirror each other, so
 * an offset or an order changed in one must change in the other.
 */
#include "menus/GameRecordBytes.h"

#include <cstring>

#include "play/Session.h"

namespace {

// Writes the low byte first whatever the machine's byte order: 0x01020304 is stored as 04 03 02
// 01.
void Put(uint8_t* r, int off, int32_t v) {
    for (int i = 0; i < 4; ++i) r[off + i] = uint8_t(uint32_t(v) >> (8 * i));
}

// Lives and hearts come in as arguments because in shared mode they belong to the session, not to
// the hero.
void PutHero(uint8_t* r, const HeroStats& h, int lives, int hearts) {
    Put(r, 0, h.nextLife);
    Put(r, 4, h.score);
    Put(r, 8, lives);
    Put(r, 12, hearts);
    const PowerUps& p = h.powerUps;
    // This order fixes bytes 16 to 26 of the block, and GetHero lists the same order. Byte 27 is
    // not written and keeps the zero from the initial clearing.
    const uint8_t ups[11] = {p.fastShot,   p.rapidFire, p.longShot,       p.fastRun,
                             p.ringJump,   p.ringRun,   p.ringShot,       p.specialShots,
                             p.fireAttack, p.iceAttack, p.lightningAttack};
    std::memcpy(r + 16, ups, sizeof ups);
    Put(r, 28, h.specialTimer);
    Put(r, 32, h.fireTimer);
    Put(r, 36, h.iceTimer);
    Put(r, 40, h.lightningTimer);
    std::memcpy(r + 44, h.letters, 6);
}

void GetHero(const uint8_t* r, HeroStats& h, int* lives, int* hearts) {
    h.nextLife = RecordInt(r, 0);
    h.score = RecordInt(r, 4);
    *lives = RecordInt(r, 8);
    *hearts = RecordInt(r, 12);
    PowerUps& p = h.powerUps;
    uint8_t* ups[11] = {&p.fastShot,   &p.rapidFire, &p.longShot,       &p.fastRun,
                        &p.ringJump,   &p.ringRun,   &p.ringShot,       &p.specialShots,
                        &p.fireAttack, &p.iceAttack, &p.lightningAttack};
    for (int i = 0; i < 11; ++i) *ups[i] = r[16 + i];
    h.specialTimer = RecordInt(r, 28);
    h.fireTimer = RecordInt(r, 32);
    h.iceTimer = RecordInt(r, 36);
    h.lightningTimer = RecordInt(r, 40);
    std::memcpy(h.letters, r + 44, 6);
}

}  // namespace

void CaptureGameRecord(const Session& s, uint8_t out[kGameRecordBytes]) {
    std::memset(out, 0, kGameRecordBytes);
    // With one player the second block stays all zero.
    for (int hero = 0; hero < (s.TwoPlayers ? 2 : 1); ++hero) {
        const HeroStats& h = s.Heroes[hero];
        PutHero(out + 52 * hero, h, s.SharedLivesMode ? s.SharedLives : h.lives,
                s.SharedLivesMode ? s.SharedHearts : h.hearts);
    }
    Put(out, kRecordEpisode, s.CurrentEpisode);
    Put(out, kRecordStage, s.LevelNumber.Get());
    static_assert(sizeof(PlayCounters) == 80);
    // The counters are copied as raw memory into bytes 112 to 191. The size check stops the build
    // if the struct changes size, which would shift this layout.
    std::memcpy(out + 112, &s.Counters, sizeof(PlayCounters));
    Put(out, kRecordTwoPlayers, s.TwoPlayers);
    Put(out, kRecordSharedLives, s.SharedLivesMode);
    Put(out, 200, int32_t(s.SnapshotReserved));
}

void RestoreGameRecord(Session& s, const uint8_t r[kGameRecordBytes]) {
    const int two = RecordInt(r, kRecordTwoPlayers);
    for (int hero = 0; hero < (two == 1 ? 2 : 1); ++hero) {
        int lives = 0, hearts = 0;
        GetHero(r + 52 * hero, s.Heroes[hero], &lives, &hearts);
        // This tests the mode already set in the session; the record's own flag is copied only at
        // the end. The session must therefore be in the record's mode before the call, or the
        // lives go to the wrong place.
        if (s.SharedLivesMode) {
            s.SharedLives = lives;
            s.SharedHearts = hearts;
        } else {
            s.Heroes[hero].lives = lives;
            s.Heroes[hero].hearts = hearts;
        }
    }
    s.CurrentEpisode = RecordInt(r, kRecordEpisode);
    s.LevelNumber.Set(RecordInt(r, kRecordStage));
    std::memcpy(&s.Counters, r + 112, sizeof(PlayCounters));
    s.TwoPlayers = two;
    s.SharedLivesMode = RecordInt(r, kRecordSharedLives);
    s.SnapshotReserved = uint32_t(RecordInt(r, 200));
}
