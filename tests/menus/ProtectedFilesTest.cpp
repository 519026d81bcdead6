// Files the user protects: a read-only settings file, save game or score
// table is left as it is; a symbolic link is written through to its target
// and stays a link; the log refuses a link; what killed writes of saves and
// scores left is removed at start.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/SafeFile.h"
#include "Engine/Core/Settings.h"
#include "menus/HiscoreTable.h"
#include "menus/SaveGame.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using wmtest::ReadFile;
using wmtest::WriteFile;

namespace {

class ProtectedFiles : public wmtest::DataDirTest {};

// One way each kind of user file is written by the game.
struct Writer {
    const char* file;
    std::function<void()> write;
};

const Writer kWriters[] = {
    {"Wobblemunk.ini", [] { SaveSettings(); }},
    {"game2.sav",
     [] {
         uint8_t record[kGameRecordBytes] = {};
         WriteSaveGame(2, "new", record);
     }},
    {"wm.hsc",
     [] {
         HiscoreRecord records[kHiscoreRows];
         SaveHiscoreTable(records);
     }},
};

TEST_F(ProtectedFiles, AReadOnlyFileIsNotReplaced) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.file);
        WriteFile(w.file, "kept by the user");
        ASSERT_EQ(chmod(w.file, 0444), 0);
        EXPECT_TRUE(IsReadOnlyFile(w.file));
        w.write();
        EXPECT_EQ(ReadFile(w.file), "kept by the user");
        struct stat st {};
        ASSERT_EQ(stat(w.file, &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0444u);
        int named = 0;
        for (const std::string& l : LogLines()) named += l.find(kReadOnlyError) != std::string::npos;
        EXPECT_GE(named, 1);
        chmod(w.file, 0644);
    }
    // Only the read-only ones: a plain file is written.
    WriteFile("plain.txt", "old");
    EXPECT_FALSE(IsReadOnlyFile("plain.txt"));
    EXPECT_FALSE(IsReadOnlyFile("absent.txt"));
}

TEST_F(ProtectedFiles, ALinkIsWrittenThroughToItsTarget) {
    fs::create_directory("elsewhere");
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.file);
        const std::string target = std::string("elsewhere/") + w.file;
        WriteFile(target, "old content");
        ASSERT_EQ(chmod(target.c_str(), 0600), 0);
        // A relative link, counted from the link's own directory.
        ASSERT_EQ(symlink(target.c_str(), w.file), 0);
        w.write();
        EXPECT_TRUE(fs::is_symlink(w.file));
        EXPECT_NE(ReadFile(target), "old content");
        EXPECT_EQ(ReadFile(w.file), ReadFile(target));
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);  // the user's choice stays
    }
    // No temporary is left, beside the link or beside the target.
    int entries = 0;
    for (const auto& e : fs::directory_iterator("elsewhere")) entries += !e.is_directory();
    EXPECT_EQ(entries, 3);
}

TEST_F(ProtectedFiles, AChainOfLinksEndsInTheFileWritten) {
    fs::create_directories("a/b");
    WriteFile("a/b/real.txt", "one");
    ASSERT_EQ(symlink("b/real.txt", "a/hop"), 0);
    ASSERT_EQ(symlink("a/hop", "f.txt"), 0);
    std::string error;
    ASSERT_TRUE(WriteFileWhole("f.txt", "two", 3, true, &error)) << error;
    EXPECT_EQ(ReadFile("a/b/real.txt"), "two");
    EXPECT_TRUE(fs::is_symlink("f.txt"));
    EXPECT_TRUE(fs::is_symlink("a/hop"));
    // A link to nothing yet makes its target.
    ASSERT_EQ(symlink("a/b/new.txt", "g.txt"), 0);
    ASSERT_TRUE(WriteFileWhole("g.txt", "three", 5, true, &error)) << error;
    EXPECT_EQ(ReadFile("a/b/new.txt"), "three");
    // A write that must not replace takes the name of a link as taken, even
    // of a link to nothing.
    ASSERT_EQ(symlink("a/b/none.txt", "h.txt"), 0);
    EXPECT_FALSE(WriteFileWhole("h.txt", "four", 4, false, &error));
    EXPECT_FALSE(fs::exists("a/b/none.txt"));
}

TEST_F(ProtectedFiles, TheLogDoesNotWriteThroughALink) {
    WriteFile("precious.txt", "the user's own words\n");
    fs::remove("Log.txt");
    ASSERT_EQ(symlink("precious.txt", "Log.txt"), 0);
    LogStart();
    LogPrintf("a line that must not land in the target\n");
    EXPECT_EQ(ReadFile("precious.txt"), "the user's own words\n");
    EXPECT_TRUE(fs::is_symlink("Log.txt"));
}

TEST_F(ProtectedFiles, LeftTemporariesOfSavesAndScoresAreRemoved) {
    for (const char* name : {"game0.sav.wm-tmp-a1B2c3", "game4.sav.wm-tmp-Zz9900", "wm.hsc.wm-tmp-q1w2e3"})
        WriteFile(name, "half");
    for (const char* name : {"game0.sav", "wm.hsc", "game5.sav.wm-tmp-a1B2c3", "game0.sav.toolong", "wm.hsc.old",
                              "game0.sav.backup", "wm.hsc.before"})
        WriteFile(name, "not a temporary");
    EXPECT_EQ(RemoveLeftSaveTemporaries(), 2);
    EXPECT_EQ(RemoveLeftHiscoreTemporaries(), 1);
    for (const char* gone : {"game0.sav.wm-tmp-a1B2c3", "game4.sav.wm-tmp-Zz9900", "wm.hsc.wm-tmp-q1w2e3"})
        EXPECT_FALSE(fs::exists(gone)) << gone;
    for (const char* kept : {"game0.sav", "wm.hsc", "game5.sav.wm-tmp-a1B2c3", "game0.sav.toolong", "wm.hsc.old",
                              "game0.sav.backup", "wm.hsc.before"})
        EXPECT_EQ(ReadFile(kept), "not a temporary") << kept;
    EXPECT_TRUE(LogHasLine("Removed 2 temporary save game files left by an earlier run"));
    EXPECT_TRUE(LogHasLine("Removed 1 temporary high-score file left by an earlier run"));
}

}  // namespace
