// Save games: the byte layout, short and damaged files, the record's
// validation before a load, and a failed write.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "menus/SaveGame.h"
#include "tests/support/TestSupport.h"

namespace {

class SaveGameTest : public wmtest::DataDirTest {};

// Both limits are exclusive: the cases below accept stage 60 and episode 1 but refuse stage 61 and
// episode 2. Stages 111 to 115 pass although they lie above the first limit.
const RecordLimits kLimits{61, 2};

// Stores v low byte first, whatever the machine's own byte order: -3 becomes FD FF FF FF. The cast
// to unsigned comes before the shift, so a negative value needs no signed shift. Nothing checks
// off; off + 3 must lie inside the record.
void PutInt(uint8_t* r, int off, int32_t v) {
    for (int i = 0; i < 4; ++i) r[off + i] = uint8_t(uint32_t(v) >> (8 * i));
}

// Builds a record that passes validation, for the tests to spoil one field at a time. The
// multiples of 7 differ in all 204 bytes, so shifted or swapped bytes show up in a memcmp. The
// ints are written after the pattern because it would leave wild values in them: at offset 28 the
// top byte would be 31 * 7 = 217, a negative number.
std::vector<uint8_t> GoodRecord() {
    std::vector<uint8_t> r(kGameRecordBytes, 0);
    for (int i = 0; i < 204; ++i) r[size_t(i)] = uint8_t(i * 7);
    for (int off : {0, 4, 8, 12, 28, 32, 36, 40, 52, 56, 60, 64, 80, 84, 88, 92, 112, 116, 200})
        PutInt(r.data(), off, 3);
    PutInt(r.data(), kRecordEpisode, 1);
    PutInt(r.data(), kRecordStage, 12);
    // Two players with separate lives is the setting in which hero 2's block is checked and one
    // hero may stand at 0 lives; the cases below depend on both.
    PutInt(r.data(), kRecordTwoPlayers, 1);
    PutInt(r.data(), kRecordSharedLives, 0);
    return r;
}

TEST_F(SaveGameTest, RoundTripIsByteExact) {
    const auto rec = GoodRecord();
    // 31 letters just leave room for the terminator, and 45 must be cut. The empty text follows
    // the 31 letters in the same slot, so any letter left from the earlier write would show.
    for (const std::string& desc : {std::string(31, 'd'), std::string(), std::string(45, 'L')}) {
        SCOPED_TRACE(desc.size());
        ASSERT_EQ(WriteSaveGame(2, desc.c_str(), rec.data()), 1);
        const std::string bytes = wmtest::ReadFile("game2.sav");
        // 32 bytes of description come first, which leaves 460 for the record.
        ASSERT_EQ(bytes.size(), 492u);
        std::string want = desc.substr(0, 31);
        want.resize(32, '\0');
        EXPECT_EQ(bytes.substr(0, 32), want);
        EXPECT_EQ(0, std::memcmp(bytes.data() + 32, rec.data(), rec.size()));

        char shown[kSaveDescriptionBytes];
        ASSERT_EQ(ReadSaveGameDescription(2, shown), 1);
        EXPECT_EQ(std::string(shown), desc.substr(0, 31));
        uint8_t back[kGameRecordBytes];
        ASSERT_EQ(ReadSaveGame(2, kLimits, back), 1);
        EXPECT_EQ(0, std::memcmp(back, rec.data(), rec.size()));
    }
}

TEST_F(SaveGameTest, MissingShortAndUnterminatedFiles) {
    char shown[kSaveDescriptionBytes];
    uint8_t back[kGameRecordBytes];
    EXPECT_EQ(ReadSaveGameDescription(0, shown), 0);
    EXPECT_EQ(ReadSaveGame(0, kLimits, back), 0);

    const auto rec = GoodRecord();
    std::string bytes(32, 'U');  // no terminator in the description
    bytes.append(reinterpret_cast<const char*>(rec.data()), rec.size());
    wmtest::WriteFile("game1.sav", bytes);
    ASSERT_EQ(ReadSaveGameDescription(1, shown), 1);
    // All 32 stored bytes are letters, so the reader has to give up the last one for the
    // terminator; otherwise building this string would run past the buffer.
    EXPECT_EQ(std::string(shown), std::string(31, 'U'));
    EXPECT_EQ(ReadSaveGame(1, kLimits, back), 1);

    // One byte less than a whole file. The good record starts with 3, so the 0xAB filled in below
    // would be lost if the reader copied before checking the length.
    wmtest::WriteFile("game1.sav", bytes.substr(0, 491));
    std::memset(back, 0xAB, sizeof back);
    EXPECT_EQ(ReadSaveGame(1, kLimits, back), 0);
    EXPECT_EQ(back[0], 0xAB);  // nothing handed back
    EXPECT_TRUE(LogHasLine("Save game 'game1.sav' is short (491 bytes)"));
    EXPECT_EQ(ReadSaveGame(7, kLimits, back), 0);
}

TEST_F(SaveGameTest, RecordsThatCannotBeRestoredAreRefused) {
    struct Case {
        int offset;
        int32_t value;
        bool ok;
    };
    // Each range is probed at its edges, with the nearest refused value beside the accepted one.
    // The plain numbers are offsets into the heroes' blocks: 8 belongs to hero 1 and 60 to hero 2.
    const Case cases[] = {
        {kRecordStage, 1, true},
        {kRecordStage, 60, true},
        {kRecordStage, 111, true},
        {kRecordStage, 115, true},
        {kRecordStage, 0, false},
        {kRecordStage, 61, false},
        {kRecordStage, 110, false},
        {kRecordStage, 116, false},
        {kRecordStage, -3, false},
        {kRecordEpisode, 0, true},
        {kRecordEpisode, 2, false},
        {kRecordEpisode, -1, false},
        {kRecordTwoPlayers, 0, true},
        {kRecordTwoPlayers, 2, false},
        {kRecordSharedLives, 1, true},
        {kRecordSharedLives, -1, false},
        {8, -1, false},
        {8, 0, true},   // one hero of two may have left the game
        {60, 0, true},
        {12, -2, false},
        {4, INT32_MIN, false},
        {60, -1, false},
        {112, -1, false},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so that one bad value cannot cause the next refusal.
        auto rec = GoodRecord();
        PutInt(rec.data(), c.offset, c.value);
        std::string why;
        EXPECT_EQ(ValidGameRecord(rec.data(), kLimits, &why), c.ok) << c.offset << "=" << c.value;
        if (!c.ok) {
            EXPECT_FALSE(why.empty());
        }
    }
    // Hero 2's block is not looked at in a one-player game.
    auto rec = GoodRecord();
    // From here on a single record is changed step by step, and each check depends on what the
    // earlier lines left in it. The -1 at 60 was refused above with two players and passes now.
    PutInt(rec.data(), kRecordTwoPlayers, 0);
    PutInt(rec.data(), 60, -1);
    EXPECT_TRUE(ValidGameRecord(rec.data(), kLimits, nullptr));
    // Alone, or sharing the pool, a hero without lives would respawn for ever.
    PutInt(rec.data(), 8, 0);
    EXPECT_FALSE(ValidGameRecord(rec.data(), kLimits, nullptr));
    PutInt(rec.data(), kRecordTwoPlayers, 1);
    PutInt(rec.data(), 60, 0);
    // Two players with separate lives again, but now both heroes stand at 0, so nobody is left to
    // play.
    EXPECT_FALSE(ValidGameRecord(rec.data(), kLimits, nullptr));
    PutInt(rec.data(), 60, 2);
    PutInt(rec.data(), kRecordSharedLives, 1);
    // Hero 2 has 2 lives here, yet with shared lives the 0 at offset 8 is enough to refuse the
    // record.
    EXPECT_FALSE(ValidGameRecord(rec.data(), kLimits, nullptr));
    // Repairs the lives first, so that the stage is the only fault left and the log line must name
    // it.
    PutInt(rec.data(), 8, 4);
    PutInt(rec.data(), kRecordTwoPlayers, 0);
    PutInt(rec.data(), kRecordSharedLives, 0);

    // A damaged file is read like a short one.
    PutInt(rec.data(), kRecordStage, 0);
    // Writing does not validate: the bad record is stored and reported as a success. The check
    // belongs to the reading side.
    ASSERT_EQ(WriteSaveGame(4, "bad", rec.data()), 1);
    uint8_t back[kGameRecordBytes];
    EXPECT_EQ(ReadSaveGame(4, kLimits, back), 0);
    EXPECT_TRUE(LogHasLine("Save game 'game4.sav' is damaged (stage 0); not loaded"));
}

TEST_F(SaveGameTest, AWriteThatCannotReplaceTheSlotFails) {
    const auto rec = GoodRecord();
    ASSERT_EQ(WriteSaveGame(3, "old", rec.data()), 1);
    const std::string before = wmtest::ReadFile("game3.sav");
    // A directory standing under the slot's name cannot be replaced: the
    // write reports failure and leaves it as it was.
    std::filesystem::remove("game3.sav");
    std::filesystem::create_directory("game3.sav");
    // The file inside keeps the directory from being empty, so even a plain directory removal
    // could not free the name. It also shows whether the contents survive the failed write.
    wmtest::WriteFile("game3.sav/inside", before);
    EXPECT_EQ(WriteSaveGame(3, "new", rec.data()), 0);
    EXPECT_EQ(wmtest::ReadFile("game3.sav/inside"), before);
    // Slots run from 0 to 4; these are the first numbers outside at either end.
    EXPECT_EQ(WriteSaveGame(-1, "x", rec.data()), 0);
    EXPECT_EQ(WriteSaveGame(5, "x", rec.data()), 0);
}

// The slot's button shows the description on one line: what the save menu's
// entry could never type is left out, the game in the file still loads.
TEST_F(SaveGameTest, DescriptionsKeepOnlyWhatTheEntryCouldType) {
    struct Case {
        std::string stored;
        const char* shown;
    };
    // Control codes are dropped one byte at a time, including 0x7F and the samples from 0x80 to
    // 0x9F. Only the escape byte of a terminal sequence goes; its printable rest, "[31m", stays.
    const Case cases[] = {
        {"two\nlines", "twolines"},
        {"\x1b[31mred\r", "[31mred"},
        {"\xe9t\xe9 \xff", "\xe9t\xe9 \xff"},  // Latin-1 letters stay
        {"x\x85\x9f\x7f", "x"},
    };
    const auto rec = GoodRecord();
    for (const Case& c : cases) {
        // The file is put together by hand so that the raw bytes reach the reader without passing
        // through WriteSaveGame.
        std::string bytes = c.stored;
        bytes.resize(32, '\0');
        bytes.append(reinterpret_cast<const char*>(rec.data()), rec.size());
        wmtest::WriteFile("game3.sav", bytes);
        char shown[kSaveDescriptionBytes];
        ASSERT_EQ(ReadSaveGameDescription(3, shown), 1);
        EXPECT_STREQ(shown, c.shown);
        uint8_t back[kGameRecordBytes];
        EXPECT_EQ(ReadSaveGame(3, kLimits, back), 1);
        // Filtering applies to the text handed back; reading must not rewrite the file.
        EXPECT_EQ(wmtest::ReadFile("game3.sav"), bytes);
    }
}

}  // namespace
