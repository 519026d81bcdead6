// Files that must neither hang the start nor flood the log, nor be lost:
// things standing where the game writes, names that climb out of the game's
// folders, a pack that cannot be opened, a settings file that is not text,
// and the JPEG decoder saying what is wrong with a file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SafeFile.h"
#include "Engine/Core/Settings.h"
#include "Engine/Core/StringTable.h"
#include "platform/Jpeg.h"
#include "tests/support/DataTestSupport.h"

namespace fs = std::filesystem;
using wmtest::ReadFile;
using wmtest::WriteFile;

namespace {

// Tests here use bare relative names, so they depend on the current directory. A test that changes
// it must change it back before it uses such a name again.
class QuietFiles : public datatest::SettingsDataTest {
protected:
    // Counts lines, not occurrences: each comparison adds 0 or 1, so a line that holds the text
    // twice still counts once.
    static int LinesWith(const std::string& part) {
        int n = 0;
        for (const std::string& l : LogLines()) n += l.find(part) != std::string::npos;
        return n;
    }
};

// Writes the low byte first and adds neither a byte-order mark nor a terminator; ':' (0x3A)
// becomes the bytes 3A 00. The result is full of NUL bytes, so its length has to come from size(),
// not from strlen.
std::string Utf16(const std::u16string& s) {
    std::string b;
    for (char16_t c : s) {
        b.push_back(char(c & 0xFF));
        b.push_back(char(c >> 8));
    }
    return b;
}

// ---- the text table ----

TEST_F(QuietFiles, ManyTextEntriesWithoutEqualsGiveOneLogLine) {
    // Each entry begins with ":>". The good ones stand first and last with 5000 bad ones between
    // them, so finding "Last" proves that loading went on past every bad entry.
    std::u16string text = u":>First=one";
    for (int i = 0; i < 5000; ++i) text += u":>broken";
    text += u":>Last=two";
    WriteFile("t.txt", Utf16(text));
    StringTable table(StringTable::kMaxEntries);
    // Skipped entries do not make the load fail: it still returns 1, and 2 of the 5002 entries are
    // counted.
    ASSERT_EQ(table.Load("t.txt"), 1);
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(std::u16string(table.GetText("Last")), u"two");
    // The prefix is counted as well as the exact line below, so a message per entry would fail
    // here even if the summary were right.
    EXPECT_EQ(LinesWith("Text table"), 1);
    EXPECT_TRUE(LogHasLine("Text table: 5000 entries without \"=\" skipped"));
}

// ---- names outside the game's folders ----

TEST_F(QuietFiles, NamesThatClimbOutOrStandAloneAreRefusedWithALogLine) {
    fs::create_directory("game");
    WriteFile("outside.txt", "secret");
    WriteFile("game/inside.txt", "fine");
    WriteFile("game/a..b.txt", "dots");
    WriteFile("game/..x/y.txt", "dotted folder");
    const fs::path old = fs::current_path();
    // The source is added while "game" is the current directory, and the loads below run after the
    // change back. They still find game/inside.txt, so a source has to hold on to the folder it
    // was added from.
    fs::current_path("game");
    DataAddSource("Wobblemunk.dat", "Data\\", 3);
    fs::current_path(old);
    const std::string outside = (Dir() / "outside.txt").string();
    // outside.txt really exists, so the names that lead to it are refused for their form and not
    // because nothing is there. "Data\..\..\outside.txt" goes down one folder and up two, which
    // ends one above the start; looking at the first part of a name alone would let it through.
    const std::string refused[] = {"..\\outside.txt",
                                   "../outside.txt",
                                   "Data\\..\\..\\outside.txt",
                                   "inside\\..\\..\\outside.txt",
                                   ".. ",
                                   outside,
                                   "\\tmp\\x",
                                   "C:\\outside.txt"};
    for (const std::string& name : refused) {
        EXPECT_EQ(datatest::LoadAsString(name.c_str()), std::nullopt) << name;
        EXPECT_TRUE(
            LogHasLine("Data name '" + name + "' refused: not a relative name inside the game's folders"))
            << name;
    }
    // Has to come before the loads that succeed, so that it speaks for the refused names alone.
    EXPECT_EQ(DataGetLoadCount(), 0);
    EXPECT_EQ(datatest::LoadAsString("inside.txt"), "fine");
    // Two dots inside a longer part of a name do not climb: "a..b.txt" and the folder "..x" are
    // ordinary names. A plain search for ".." would wrongly refuse both.
    EXPECT_EQ(datatest::LoadAsString("a..b.txt"), "dots");
    EXPECT_EQ(datatest::LoadAsString("..x\\y.txt"), "dotted folder");
    EXPECT_EQ(datatest::LoadAsString(".\\inside.txt"), "fine");
}

// ---- the pack ----

TEST_F(QuietFiles, APackThatCannotBeOpenedIsNamedWithItsReason) {
    // The FIFO has no writer, so an ordinary blocking open for reading would wait forever. That
    // the test ends at all is therefore part of what it checks.
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain pointer. An ASSERT_EQ inside one leaves
        // just the lambda, so the test body goes on after a failed mkfifo.
        void (*make)();
        const char* line;
    } cases[] = {
        {"missing", [] {}, "Pack Wobblemunk.dat: cannot be opened (no such file)"},
        {"a folder", [] { fs::create_directory("Wobblemunk.dat"); },
         "Pack Wobblemunk.dat: cannot be opened (not a regular file)"},
        {"a FIFO", [] { ASSERT_EQ(mkfifo("Wobblemunk.dat", 0644), 0); },
         "Pack Wobblemunk.dat: cannot be opened (not a regular file)"},
        {"too short", [] { WriteFile("Wobblemunk.dat", "short"); },
         "Pack Wobblemunk.dat: damaged header (file too short)"},
    };
    for (const Case& c : cases) {
        // Every round starts with no sources, nothing under the pack's name and a new log.
        // Otherwise the line count at the end would include earlier rounds.
        DataSources.Clear();
        std::error_code ec;
        // remove_all copes with a folder, a FIFO or a file alike, and the error_code form does not
        // throw.
        fs::remove_all("Wobblemunk.dat", ec);
        c.make();
        LogStart();
        EXPECT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 3), 0) << c.what;  // the folders still serve
        // The same broken pack gives 0 here, because with 1 instead of 3 there is nothing else to
        // serve from.
        EXPECT_EQ(DataAddSource("Wobblemunk.dat", "Data\\", 1), 0) << c.what;
        EXPECT_TRUE(LogHasLine(c.line)) << c.what;
        // One line for each of the two DataAddSource calls: the reason is logged once per attempt.
        EXPECT_EQ(LinesWith("Wobblemunk.dat"), 2) << c.what;
    }
}

// ---- temporary files ----

TEST_F(QuietFiles, SettingsTemporariesLeftByAKilledSaveGoAtStart) {
    WriteFile("Wobblemunk.ini.wm-tmp-a1B2c3", "[Settings]\nDetail");
    // A player's own copies, whatever their names look like, stay.
    WriteFile("Wobblemunk.ini.backup", "mine");
    WriteFile("Wobblemunk.ini.a1B2c3", "mine");
    WriteFile("Wobblemunk.ini.wm-tmp-Zz9900", "half");
    WriteFile("Wobblemunk.ini.unreadable", "kept on purpose");
    WriteFile("Wobblemunk.ini.toolong", "not ours");
    // The mark and the six characters fit, but the target is another file, so cleaning up for
    // Wobblemunk.ini must leave it.
    WriteFile("Other.ini.wm-tmp-a1B2c3", "not ours");
    // The name fits a temporary file exactly, yet it must stay: the cleanup takes regular files,
    // and the name alone does not decide.
    ASSERT_EQ(mkfifo("Wobblemunk.ini.wm-tmp-ffffff", 0644), 0);
    LoadSettings();
    EXPECT_FALSE(fs::exists("Wobblemunk.ini.wm-tmp-a1B2c3"));
    EXPECT_FALSE(fs::exists("Wobblemunk.ini.wm-tmp-Zz9900"));
    for (const char* kept : {"Wobblemunk.ini.unreadable", "Wobblemunk.ini.toolong", "Other.ini.wm-tmp-a1B2c3",
                             "Wobblemunk.ini.backup", "Wobblemunk.ini.a1B2c3"})
        EXPECT_TRUE(fs::is_regular_file(kept)) << kept;
    EXPECT_TRUE(fs::is_fifo("Wobblemunk.ini.wm-tmp-ffffff"));
    EXPECT_TRUE(LogHasLine("Removed 2 temporary settings files left by an earlier run"));
}

TEST_F(QuietFiles, TemporaryNamesAreExactlyTheTargetTheMarkAndSixLettersOrDigits) {
    EXPECT_TRUE(IsTemporaryName("a.ini", "a.ini.wm-tmp-Ab12yZ"));
    // The near misses are the bare target, names without the mark, five and seven characters
    // instead of six, a hyphen among the six, an underscore in the mark, no dot before the mark,
    // and another target.
    for (const char* other :
         {"a.ini", "a.ini.Ab12yZ", "a.ini.backup", "a.ini.wm-tmp-Ab12y", "a.ini.wm-tmp-Ab12yZ9", "a.ini.wm-tmp-Ab-2yZ",
          "a.ini.wm_tmp-Ab12yZ", "a.iniwm-tmp-Ab12yZ", "b.ini.wm-tmp-Ab12yZ"})
        EXPECT_FALSE(IsTemporaryName("a.ini", other)) << other;
}

TEST_F(QuietFiles, AWholeFileWriteKeepsOrReplacesAsAskedAndLeavesNothingElse) {
    std::string error;
    ASSERT_TRUE(WriteFileWhole("f.txt", "one", 3, true, &error)) << error;
    // With false as the fourth argument an existing file is a failure: its content stays "one" and
    // the reason goes into error.
    EXPECT_FALSE(WriteFileWhole("f.txt", "two", 3, false, &error));
    EXPECT_EQ(ReadFile("f.txt"), "one");
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(WriteFileWhole("f.txt", "three", 5, true, &error)) << error;
    EXPECT_EQ(ReadFile("f.txt"), "three");
    // A missing folder is not created on the way; the write fails.
    EXPECT_FALSE(WriteFileWhole("no/such/dir/f.txt", "x", 1, true, &error));
    // Temporary names begin with the target's name, so counting entries that start with "f.txt"
    // would also find one left behind by the writes above, failed ones included.
    int entries = 0;
    for (const auto& e : fs::directory_iterator("."))
        entries += e.path().filename().string().rfind("f.txt", 0) == 0;
    EXPECT_EQ(entries, 1);
}

// ---- a settings file that is not text ----

struct NotText {
    const char* what;
    // A std::string and not a C string, because the bytes may contain NULs.
    std::string bytes;
    const char* why;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of dumping
// its raw bytes.
void PrintTo(const NotText& c, std::ostream* os) { *os << c.what; }

// QuietFiles is already a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SettingsNotText : public QuietFiles, public ::testing::WithParamInterface<NotText> {};

// Loading merely reports the bad file; the copy aside is made when the settings are saved. Both
// log lines carry the same reason.
TEST_P(SettingsNotText, IsKeptAsideBeforeTheDefaultsGoOverIt) {
    const NotText& c = GetParam();
    WriteFile("Wobblemunk.ini", c.bytes);
    LoadSettings();
    EXPECT_TRUE(LogHasLine(std::string("Settings file 'Wobblemunk.ini' cannot be read as text (") + c.why +
                           "); it is kept when the settings are saved"));
    SaveSettings();
    EXPECT_EQ(ReadFile("Wobblemunk.ini.unreadable"), c.bytes);
    EXPECT_TRUE(LogHasLine(std::string("Settings file 'Wobblemunk.ini' (") + c.why +
                           ") kept as 'Wobblemunk.ini.unreadable'"));
    EXPECT_NE(ReadFile("Wobblemunk.ini").find("[Settings]\n"), std::string::npos);
    // The file saved now is text: the next start keeps nothing more.
    LoadSettings();
    SaveSettings();
    EXPECT_FALSE(fs::exists("Wobblemunk.ini.unreadable.1"));
    // A second broken file does not replace the first one kept.
    WriteFile("Wobblemunk.ini", c.bytes + "again");
    LoadSettings();
    SaveSettings();
    EXPECT_EQ(ReadFile("Wobblemunk.ini.unreadable"), c.bytes);
    EXPECT_EQ(ReadFile("Wobblemunk.ini.unreadable.1"), c.bytes + "again");
}

// Offsets count bytes from 0. In the first case seven full lines take 95 bytes and "Sound " takes
// 6 more, which puts the NUL at 101. In UTF-16 without a mark, offset 1 is the high byte of "[".
const NotText kNotText[] = {
    {"a NUL byte in line 8",
     std::string("[Settings]\nDetail level = 2\nTooltips = 1\nSound enable = 1\nMusic enable = 1\n60FPS = 1\n"
                 "VSync = 1\nSound ") +
         std::string(1, '\0') + "volume = 30\n[User]\nname = Anna\n",
     "a NUL byte at offset 101"},
    {"UTF-16 with a byte-order mark", "\xFF\xFE[\0S\0e\0t\0]\0\n\0", "UTF-16 text"},
    {"UTF-16 without a mark", std::string("[\0S\0]\0\n\0", 8), "a NUL byte at offset 1"},
    {"a UTF-8 byte-order mark", "\xEF\xBB\xBF[Settings]\nSound volume = 30\n", "a UTF-8 byte-order mark"},
    {"lines ended by CR alone", "[Settings]\rSound volume = 30\r[User]\rname = Anna\r",
     "lines ended by CR alone"},
};

INSTANTIATE_TEST_SUITE_P(QuietFiles, SettingsNotText, ::testing::ValuesIn(kNotText));

TEST_F(QuietFiles, TextSettingsAreNotKeptAside) {
    // LF, CR LF and LF CR all pass as line ends, and so does an empty file; a CR is refused only
    // where no LF goes with it.
    for (const char* text : {"[Settings]\nDetail level = 0\n", "[Settings]\r\nDetail level = 0\r\n",
                             "[Settings]\n\rDetail level = 0\n\r", ""}) {
        WriteFile("Wobblemunk.ini", text);
        LoadSettings();
        SaveSettings();
        EXPECT_FALSE(fs::exists("Wobblemunk.ini.unreadable")) << text;
        // The log is not restarted between rounds, so this covers the rounds before as well.
        EXPECT_EQ(LinesWith("cannot be read as text"), 0) << text;
    }
}

// ---- JPEG messages ----

TEST(JpegMessages, SayWhatIsWrong) {
    const int w = 64, h = 48;
    std::vector<uint8_t> rgb(size_t(w) * h * 3, 0x80), jpeg;
    ASSERT_TRUE(platjpeg::EncodeRGB(rgb.data(), w, h, w * 3, 90, jpeg, nullptr));
    std::vector<uint8_t> out;
    int ow = 0, oh = 0;
    std::string error;
    // Cut before the frame header: no size was ever read.
    for (size_t cut : {size_t(2), size_t(20), size_t(100)}) {
        // The limit is in pixels: 1 << 24 is far above the 64 * 48 = 3072 of this picture, so it
        // plays no part in these failures.
        EXPECT_FALSE(platjpeg::DecodeBGRX(jpeg.data(), cut, 1u << 24, out, ow, oh, &error));
        EXPECT_EQ(error, "JPEG file cut short: it ends before the picture size") << cut;
    }
    EXPECT_FALSE(platjpeg::DecodeBGRX(jpeg.data(), jpeg.size(), 100, out, ow, oh, &error));
    EXPECT_EQ(error, "JPEG picture too large: 64x48 pixels, at most 100");
    std::vector<uint8_t> damaged = jpeg;
    for (size_t i = 100; i < 200 && i < damaged.size(); ++i) damaged[i] = 0xFF;
    // Whether the damaged data still decodes is left open; if it fails, the message must start
    // with "JPEG ".
    if (!platjpeg::DecodeBGRX(damaged.data(), damaged.size(), 1u << 24, out, ow, oh, &error)) {
        EXPECT_EQ(error.rfind("JPEG ", 0), 0u) << error;
    }
    // The untouched data still decodes after the failures, into the same output variables.
    EXPECT_TRUE(platjpeg::DecodeBGRX(jpeg.data(), jpeg.size(), 1u << 24, out, ow, oh, &error));
}

}  // namespace
