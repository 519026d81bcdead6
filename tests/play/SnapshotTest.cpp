// The game snapshot: its byte layout, round trips in every game mode, and the
// check a saved record passes before a load ends the game in progress.

#include <cstring>

#include "play/Snapshot.h"
#include "tests/play/PlayFixture.h"

namespace {

using playtest::PlayTest;

// Copying the four bytes avoids reading an int32_t through a pointer that may not be aligned for
// it. The caller keeps offset + 4 within the record.
int32_t At(const GameRecordBytes& r, int offset) {
    int32_t v;
    std::memcpy(&v, r.bytes + offset, 4);
    return v;
}

// Gives every field its own value, so that a swapped or shifted field shows up in the record. The
// byte fields go up to base + 45, so a base above 210 would wrap; the bases used, 100 and 200, end
// at 145 and 245.
void FillHero(HeroStats& h, int base) {
    h.nextLife = base + 1;
    h.score = base + 2;
    h.lives = base + 3;
    h.hearts = base + 4;
    PowerUps& u = h.powerUps;
    // This is the order in which the power-ups must appear in the record, at bytes 16 to 26 of a
    // hero's block.
    uint8_t* order[11] = {&u.fastShot,   &u.rapidFire, &u.longShot,       &u.fastRun,
                          &u.ringJump,   &u.ringRun,   &u.ringShot,       &u.specialShots,
                          &u.fireAttack, &u.iceAttack, &u.lightningAttack};
    for (int i = 0; i < 11; ++i) *order[i] = uint8_t(base + 10 + i);
    h.specialTimer = base + 30;
    h.fireTimer = base + 31;
    h.iceTimer = base + 32;
    h.lightningTimer = base + 33;
    for (int i = 0; i < 6; ++i) h.letters[i] = uint8_t(base + 40 + i);
}

class SnapshotTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // These two limits decide what the validity tests accept: episodes 0 to 2 and stages 1 to
        // 60.
        world->EpisodeCount = 3;
        world->Constants.last_stage = 61;
        FillHero(session->Heroes[0], 100);
        FillHero(session->Heroes[1], 200);
        session->CurrentEpisode = 2;
        session->LevelNumber.Set(17);
        // The counters are filled as raw bytes 1 to 80, so one misplaced byte is enough to fail
        // the layout test. The struct must stay at least 80 bytes long.
        uint8_t* c = reinterpret_cast<uint8_t*>(&session->Counters);
        for (int i = 0; i < 80; ++i) c[i] = uint8_t(i + 1);
        session->TwoPlayers = 1;
    }
    GameRecordBytes Captured() {
        GameRecordBytes r;
        // Bytes that Capture leaves alone keep 0xEE, which is how the tests below tell an
        // unwritten byte from a written zero.
        std::memset(r.bytes, 0xEE, sizeof r.bytes);
        GameSnapshot::Capture(P(), &r);
        return r;
    }
};

TEST_F(SnapshotTest, EveryFieldAtItsOffset) {
    const GameRecordBytes r = Captured();
    for (int hero = 0; hero < 2; ++hero) {
        // A hero's block is 52 bytes. Hero 2 therefore starts at 52 with base 200, and his score
        // of 202 is expected at offset 56.
        const int o = hero * 52, base = 100 * (hero + 1);
        SCOPED_TRACE(hero);
        EXPECT_EQ(At(r, o + 0), base + 1);
        EXPECT_EQ(At(r, o + 4), base + 2);
        EXPECT_EQ(At(r, o + 8), base + 3);
        EXPECT_EQ(At(r, o + 12), base + 4);
        for (int i = 0; i < 11; ++i) EXPECT_EQ(r.bytes[o + 16 + i], uint8_t(base + 10 + i)) << i;
        EXPECT_EQ(At(r, o + 28), base + 30);
        EXPECT_EQ(At(r, o + 32), base + 31);
        EXPECT_EQ(At(r, o + 36), base + 32);
        EXPECT_EQ(At(r, o + 40), base + 33);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(r.bytes[o + 44 + i], uint8_t(base + 40 + i)) << i;
    }
    EXPECT_EQ(At(r, 104), 2);
    EXPECT_EQ(At(r, 108), 17);
    for (int i = 0; i < 80; ++i) EXPECT_EQ(r.bytes[112 + i], uint8_t(i + 1)) << i;
    EXPECT_EQ(At(r, 192), 1);
    EXPECT_EQ(At(r, 196), 0);
    EXPECT_EQ(At(r, 200), 0);
    // The tail is written as zeros and does not keep the 0xEE fill. ASSERT stops at the first
    // wrong byte instead of reporting each one.
    for (int i = 204; i < kGameRecordSize; ++i) ASSERT_EQ(r.bytes[i], 0) << i;
}

TEST_F(SnapshotTest, ReservedBytesAreNotWritten) {
    const GameRecordBytes r = Captured();
    // Byte 27 follows the eleven power-ups and bytes 50 and 51 follow the six letters. The other
    // three are the same gaps in hero 2's block, 52 bytes on.
    for (int o : {27, 50, 51, 79, 102, 103}) EXPECT_EQ(r.bytes[o], 0xEE) << o;
}

TEST_F(SnapshotTest, SharedModeWritesThePoolForBothHeroes) {
    session->SharedLivesMode = 1;
    // The heroes' own lives are 103 and 203 from FillHero, so a 9 in the record can only come from
    // the pool.
    session->SharedLives = 9;
    session->SharedHearts = 4;
    const GameRecordBytes r = Captured();
    EXPECT_EQ(At(r, 8), 9);
    EXPECT_EQ(At(r, 60), 9);
    EXPECT_EQ(At(r, 12), 4);
    EXPECT_EQ(At(r, 64), 4);
    EXPECT_EQ(At(r, 196), 1);
}

TEST_F(SnapshotTest, OnePlayerLeavesHeroTwoBlockAlone) {
    session->TwoPlayers = 0;
    const GameRecordBytes r = Captured();
    // These 52 bytes are the whole of hero 2's block, from his nextLife to the gap after his
    // letters.
    for (int i = 52; i < 104; ++i) ASSERT_EQ(r.bytes[i], 0xEE) << i;
}

struct Mode {
    int two, shared;
};

class SnapshotRoundTrip : public SnapshotTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(SnapshotRoundTrip, RestoreGivesTheCapturedGameBack) {
    const Mode m = GetParam();
    session->TwoPlayers = m.two;
    session->SharedLivesMode = m.shared;
    session->SharedLives = 11;
    session->SharedHearts = 2;
    const GameRecordBytes r = Captured();
    // A copy by value, because the session itself is wiped before the restore.
    const Session before = *session;

    // The load menu's new game: fresh records in the record's mode.
    *session = Session{};
    session->TwoPlayers = m.two;
    session->SharedLivesMode = m.shared;
    // In a one-player record hero 2's block holds only the 0xEE fill. This 5 must survive, which
    // shows that Restore does not copy the block.
    session->Heroes[1].score = 5;  // hero 2 as the new game made it
    GameSnapshot::Restore(P(), r);

    EXPECT_EQ(session->CurrentEpisode, 2);
    EXPECT_EQ(session->LevelNumber.Get(), 17);
    EXPECT_EQ(std::memcmp(&session->Counters, &before.Counters, sizeof before.Counters), 0);
    EXPECT_EQ(session->Heroes[0].score, before.Heroes[0].score);
    EXPECT_EQ(session->Heroes[0].lightningTimer, before.Heroes[0].lightningTimer);
    EXPECT_EQ(session->Heroes[0].powerUps.lightningAttack, before.Heroes[0].powerUps.lightningAttack);
    EXPECT_EQ(session->Heroes[0].letters[5], before.Heroes[0].letters[5]);
    if (m.shared) {
        EXPECT_EQ(session->SharedLives, 11);
        EXPECT_EQ(session->SharedHearts, 2);
        // In shared mode the lives field of the record holds the pool's 11. It goes back to
        // SharedLives, and the hero's own count stays at the fresh session's 0.
        EXPECT_EQ(session->Heroes[0].lives, 0);
    } else {
        EXPECT_EQ(session->Heroes[0].lives, before.Heroes[0].lives);
        EXPECT_EQ(session->Heroes[0].hearts, before.Heroes[0].hearts);
    }
    if (m.two) {
        EXPECT_EQ(session->Heroes[1].score, before.Heroes[1].score);
        EXPECT_EQ(session->Heroes[1].letters[0], before.Heroes[1].letters[0]);
    } else {
        EXPECT_EQ(session->Heroes[1].score, 5);
    }
    // Captured again, the restored game gives the same bytes.
    GameRecordBytes again;
    // The fill must match the one in Captured, or the gaps that Capture skips would differ and
    // fail the comparison.
    std::memset(again.bytes, 0xEE, sizeof again.bytes);
    GameSnapshot::Capture(P(), &again);
    // With two players the whole record is compared. With one, this line covers hero 1's 52 bytes
    // and the next takes up again at 104, passing over hero 2's block.
    EXPECT_EQ(std::memcmp(again.bytes, r.bytes, m.two ? kGameRecordSize : 52), 0);
    EXPECT_EQ(std::memcmp(again.bytes + 104, r.bytes + 104, kGameRecordSize - 104), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, SnapshotRoundTrip,
                         ::testing::Values(Mode{0, 0}, Mode{1, 0}, Mode{1, 1}, Mode{0, 1}));

// A value to write over one field of a good record, and whether the result should still be
// accepted. Accepted values stand next to refused ones to pin the ends of each range.
struct Bad {
    int offset;
    int32_t value;
    bool valid;
};

class SnapshotValidity : public SnapshotTest, public ::testing::WithParamInterface<Bad> {};

TEST_P(SnapshotValidity, OnlyANormalStageOfAListedEpisodeLoads) {
    // Both heroes start with valid lives, so only the field overwritten below can decide the
    // result.
    session->Heroes[0].lives = 3;
    session->Heroes[1].lives = 3;
    GameRecordBytes r = Captured();
    const Bad b = GetParam();
    std::memcpy(r.bytes + b.offset, &b.value, 4);
    EXPECT_EQ(GameSnapshot::IsValidRecord(*world, r), b.valid);
}

// Offset 104 is the episode, 108 the stage, 192 the two-player flag, 196 the shared mode, and 8
// and 60 the heroes' lives. Stage 60 passes and 61 fails because last_stage itself is excluded.
// Zero lives are accepted, negative ones are not.
INSTANTIATE_TEST_SUITE_P(Fields, SnapshotValidity,
                         ::testing::Values(Bad{104, 0, true}, Bad{104, 2, true}, Bad{104, 3, false},
                                           Bad{104, -1, false}, Bad{104, 31, false}, Bad{108, 1, true},
                                           Bad{108, 60, true}, Bad{108, 0, false}, Bad{108, 61, false},
                                           Bad{108, 111, false}, Bad{108, 401, false}, Bad{108, -5, false},
                                           Bad{192, 0, true}, Bad{192, 2, false}, Bad{196, 1, true},
                                           Bad{196, -1, false}, Bad{8, 0, true}, Bad{8, -1, false},
                                           Bad{60, -1, false}));

TEST_F(SnapshotTest, SecretStagesBelowTheLastStageAreRefused) {
    // With the limit at 200, stage 113 lies below last_stage, so the refusal has to come from a
    // separate rule for secret stages.
    world->Constants.last_stage = 200;
    GameRecordBytes r = Captured();
    const int32_t secret = 113;
    std::memcpy(r.bytes + 108, &secret, 4);
    EXPECT_FALSE(GameSnapshot::IsValidRecord(*world, r));
}

TEST_F(SnapshotTest, HeroTwoLivesDoNotMatterInAOnePlayerRecord) {
    session->TwoPlayers = 0;
    GameRecordBytes r = Captured();
    const int32_t minus = -4;
    // Offset 60 is 52 + 8, hero 2's lives. The same field with -1 is refused in a two-player
    // record, so the check has to look at the player count first.
    std::memcpy(r.bytes + 60, &minus, 4);
    EXPECT_TRUE(GameSnapshot::IsValidRecord(*world, r));
}

}  // namespace
