/*
 * Drives loading and saving of settings through a real Wobblemunk.ini and the global Settings
 * record. A typical test writes a file or sets fields, calls LoadSettings or SaveSettings, then
 * compares the record, the file on disk and Log.txt. Paths are relative, so the tests rely on the
 * fixture's working directory starting without other files. Because the record outlives a call,
 * tests that read a saved file back first call ResetSettingsToDefaults; otherwise leftover values
 * would pass for loaded ones. The last tests make a save fail and check that what stood in its
 * place remains.
 */
#include "Engine/Core/Settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/DataTestSupport.h"

namespace fs = std::filesystem;
using wmtest::ReadFile;
using wmtest::WriteFile;

namespace {

class SettingsTest : public datatest::SettingsDataTest {
protected:
    // Reads the file anew on each call, so a test that checks several messages from one step takes
    // a copy first.
    std::string Log() { return ReadFile("Log.txt"); }
};

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values, and a plain char above 0x7F may be negative,
    // hence the cast.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST_F(SettingsTest, DefaultsAreWrittenExactlyAsTheGoldenFile) {
    ASSERT_EQ(SaveSettings(), 1);
    // The whole text is compared, so a new key, another order or another default also needs a
    // change in the golden file.
    EXPECT_EQ(ReadFile("Wobblemunk.ini"),
              ReadFile(fs::path(WM_SOURCE_DIR) / "tests/engine/core/golden/settings-defaults.ini"));
    EXPECT_NE(Log().find("Config saved\n"), std::string::npos);
    // Nothing but the file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
}

TEST_F(SettingsTest, NoFileKeepsTheDefaultsAndStartsDirectly) {
    // Starts at a value the call does not report, so the 0 below must have been stored by
    // LoadSettings.
    int read = -1;
    // A missing file still counts as success; only the out value tells it apart from a file that
    // was read.
    ASSERT_EQ(LoadSettings(&read), 1);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(EffectsEnabled, 1);
    EXPECT_EQ(Settings.MusicVolume, 50);
    EXPECT_EQ(Settings.KeyBindings[1][kBindFire], 0x2A);
}

TEST_F(SettingsTest, ASettingsOnlyFileWithDetailZero) {
    WriteFile("Wobblemunk.ini", "[Settings]\nDetail level = 0\n");
    int read = -1;
    ASSERT_EQ(LoadSettings(&read), 1);
    // EffectsEnabled follows the detail level: 0 turns it off, while the defaults leave it at 1.
    EXPECT_EQ(EffectsEnabled, 0);
    EXPECT_EQ(read, 1);
    // Keys the file does not name keep their defaults, here and in the lines below.
    EXPECT_EQ(Settings.SoundVolume, 100);
    EXPECT_EQ(Settings.Fullscreen, 1);
    EXPECT_EQ(Settings.KeyBindings[0][kBindUp], 0xC8);
    EXPECT_EQ(Settings.PlayerJoystick[1], 1);
}

TEST_F(SettingsTest, ValuesReadBackAndKeysKeepTheirLowByte) {
    // The lines end in CR LF, so a CR left on a value would show in the name. The hero keys count
    // from 1 and the arrays from 0, so hero2joyFire lands in JoyBindings[1]; input1 and
    // playersJoyNumber0 already carry the array index.
    WriteFile("Wobblemunk.ini",
              "[Settings]\r\nFullscreen = 0\r\nSound volume = 30\r\nTTPhour = 2\r\nPassword = \r\n"
              "[User]\r\nname = Ann Example   \r\ncountry = " +
                  std::string(40, 'c') +
                  "\r\ndnd = 0\r\n"
                  "[Keys]\r\ninput1 = 1\r\nhero1Left = 300\r\nhero2joyFire = 7\r\nplayersJoyNumber0 = 1\r\n");
    ASSERT_EQ(LoadSettings(), 1);
    EXPECT_EQ(Settings.Fullscreen, 0);
    EXPECT_EQ(Settings.SoundVolume, 30);
    EXPECT_EQ(Settings.TTPhour, 2);
    // The spaces that pad the value in the file are gone after loading.
    EXPECT_STREQ(Settings.UserName, "Ann Example");
    // Forty characters are cut to 31, which leaves room for the terminating zero in a 32-byte
    // field.
    EXPECT_EQ(std::string(Settings.UserCountry), std::string(31, 'c'));
    EXPECT_EQ(Settings.InputDevice[1], 1);
    // 300 is 0x12C, and its low byte 0x2C is 44.
    EXPECT_EQ(Settings.KeyBindings[0][kBindLeft], 44);
    EXPECT_EQ(Settings.JoyBindings[1][kBindFire], 7);
    EXPECT_EQ(Settings.PlayerJoystick[0], 1);

    SaveSettings();
    const std::string saved = ReadFile("Wobblemunk.ini");
    // The file said dnd = 0, yet the save writes 1: this key does not carry the loaded value
    // through.
    EXPECT_NE(saved.find("dnd = 1\n"), std::string::npos);
    EXPECT_NE(saved.find("hero1Left = 44\n"), std::string::npos);
    // Kept as the game has always done: these are read but not written back.
    EXPECT_EQ(saved.find("Fullscreen"), std::string::npos);
    EXPECT_EQ(saved.find("playersJoyNumber"), std::string::npos);

    // What was written reads back to the same values.
    const SettingsRecord before = Settings;
    ResetSettingsToDefaults();
    LoadSettings();
    EXPECT_EQ(Settings.SoundVolume, before.SoundVolume);
    EXPECT_STREQ(Settings.UserCountry, before.UserCountry);
    EXPECT_EQ(Settings.KeyBindings[0][kBindLeft], 44);
    EXPECT_EQ(Settings.JoyBindings[1][kBindFire], 7);
}

// Each number is held to what it can mean, with a line naming the key; the
// file written next holds the held value.
TEST_F(SettingsTest, NumbersAreHeldToTheirRanges) {
    struct Case {
        const char* line;
        // Points into the global record, which the reset and the load change in place, so the
        // pointer stays good for the whole table.
        int* field;
        int held;
        // Null marks a value inside its range, for which no "held to" line may appear.
        const char* log;
    } const cases[] = {
        {"Music volume = 2147483647", &Settings.MusicVolume, 100,
         "Wobblemunk.ini: [Settings] Music volume = 2147483647 held to 100"},
        {"Sound volume = -5", &Settings.SoundVolume, 0, "Wobblemunk.ini: [Settings] Sound volume = -5 held to 0"},
        {"Sound volume = 100", &Settings.SoundVolume, 100, nullptr},
        {"Detail level = 7", &Settings.DetailLevel, 2, "Wobblemunk.ini: [Settings] Detail level = 7 held to 2"},
        {"TTPmin = 75", &Settings.TTPmin, 59, "Wobblemunk.ini: [Settings] TTPmin = 75 held to 59"},
        {"VSync = -1", &Settings.VSync, 0, "Wobblemunk.ini: [Settings] VSync = -1 held to 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Without the reset a value held in an earlier round could satisfy the check of a later
        // one.
        ResetSettingsToDefaults();
        // Begins the log afresh; the third case expects no "held to" line although the two before
        // it each cause one.
        LogStart();
        WriteFile("Wobblemunk.ini", std::string("[Settings]\n") + c.line + "\n");
        LoadSettings();
        EXPECT_EQ(*c.field, c.held);
        if (c.log) {
            EXPECT_NE(Log().find(c.log), std::string::npos);
        } else {
            EXPECT_EQ(Log().find("held to"), std::string::npos);
        }
    }
    // Shows that the held value is what gets saved: 2147483647 goes in and 100 comes out.
    WriteFile("Wobblemunk.ini", "[Settings]\nMusic volume = 2147483647\n");
    LoadSettings();
    SaveSettings();
    EXPECT_NE(ReadFile("Wobblemunk.ini").find("Music volume = 100\n"), std::string::npos);
}

// A [Keys] line that gives no key (or no joystick button) leaves its binding
// at the default, with a line naming the key; a valid line is taken as it
// stands. Each case is the file the game writes with one line changed.
TEST_F(SettingsTest, ADamagedBindingKeepsItsDefaultAndSaysWhich) {
    // One changed line of the golden file and the binding it must lead to. The defaults appear in
    // hex here and in decimal in the log: 0xC8 is 200 and 0x39 is 57. Key codes refuse 0, while
    // joystick buttons run from 0 to 31.
    struct Case {
        const char* key;   // the line of the written file to change
        const char* line;  // what stands there instead; null: the line is gone
        uint8_t* field;
        uint8_t want;
        const char* log;  // null: no [Keys] line logged
    } const cases[] = {
        {"hero1Up", "hero1Up = space", &Settings.KeyBindings[0][kBindUp], 0xC8,
         "Wobblemunk.ini: [Keys] hero1Up = space is not a key code; default 200 kept"},
        {"hero1Fire", "hero1Fire = 256", &Settings.KeyBindings[0][kBindFire], 0x39,
         "Wobblemunk.ini: [Keys] hero1Fire = 256 is not a key code; default 57 kept"},
        {"hero1Up", "hero1Up = -1", &Settings.KeyBindings[0][kBindUp], 0xC8,
         "Wobblemunk.ini: [Keys] hero1Up = -1 is not a key code; default 200 kept"},
        {"hero1Fire", "hero1Fire = 0", &Settings.KeyBindings[0][kBindFire], 0x39,
         "Wobblemunk.ini: [Keys] hero1Fire = 0 is not a key code; default 57 kept"},
        {"hero1Fire", "hero1Fire =", &Settings.KeyBindings[0][kBindFire], 0x39,
         "Wobblemunk.ini: [Keys] hero1Fire is missing; default 57 kept"},
        {"hero1Up", "hero1Up", &Settings.KeyBindings[0][kBindUp], 0xC8,
         "Wobblemunk.ini: [Keys] hero1Up is missing; default 200 kept"},
        {"hero1Up", nullptr, &Settings.KeyBindings[0][kBindUp], 0xC8,
         "Wobblemunk.ini: [Keys] hero1Up is missing; default 200 kept"},
        {"hero1joyFire", "hero1joyFire = x", &Settings.JoyBindings[0][kBindFire], 1,
         "Wobblemunk.ini: [Keys] hero1joyFire = x is not a joystick button; default 1 kept"},
        {"hero1joyFire", "hero1joyFire = 32", &Settings.JoyBindings[0][kBindFire], 1,
         "Wobblemunk.ini: [Keys] hero1joyFire = 32 is not a joystick button; default 1 kept"},
        // Valid lines, the low byte of a key code as ever.
        {"hero1Left", "hero1Left = 300", &Settings.KeyBindings[0][kBindLeft], 44, nullptr},
        {"hero1Up", "hero1Up = 17", &Settings.KeyBindings[0][kBindUp], 17, nullptr},
        {"hero1Fire", "hero1Fire = 28 (enter)", &Settings.KeyBindings[0][kBindFire], 28, nullptr},
        {"hero1joyUp", "hero1joyUp = 0", &Settings.JoyBindings[0][kBindUp], 0, nullptr},
        {"hero2joyFire", "hero2joyFire = 31", &Settings.JoyBindings[1][kBindFire], 31, nullptr},
    };
    const std::string golden = ReadFile(fs::path(WM_SOURCE_DIR) / "tests/engine/core/golden/settings-defaults.ini");
    for (const Case& c : cases) {
        // A removed line has no text to show, so the key names the case instead.
        SCOPED_TRACE(c.line ? c.line : c.key);
        ResetSettingsToDefaults();
        LogStart();
        std::string file = golden;
        // The leading newline and the trailing " = " make the match a whole key at the start of a
        // line, not part of a longer name.
        const size_t at = file.find(std::string("\n") + c.key + " = ");
        // Has to stop the test here: with npos the at + 1 below would wrap round to 0 and the edit
        // would hit the start of the file.
        ASSERT_NE(at, std::string::npos);
        const size_t end = file.find('\n', at + 1);
        // Replaces the line together with its newline but keeps the newline before it. For
        // "\nhero1Up = 200\n" with at = 0, end is 14, so the 14 characters from 1 to 14 go. With a
        // null line nothing is put back, and no blank line remains.
        file.replace(at + 1, end - at, c.line ? std::string(c.line) + "\n" : std::string());
        WriteFile("Wobblemunk.ini", file);
        LoadSettings();
        EXPECT_EQ(*c.field, c.want);
        // The other bindings of both heroes stand as the file gives them.
        EXPECT_EQ(Settings.KeyBindings[1][kBindUp], 0x11);
        EXPECT_EQ(Settings.KeyBindings[1][kBindFire], 0x2A);
        if (c.log) {
            // The added newline makes the message end where expected, so extra text after it would
            // fail the check.
            EXPECT_NE(Log().find(std::string(c.log) + "\n"), std::string::npos) << Log();
        } else {
            // The other lines of the golden file are valid, so any "[Keys]" message must come from
            // the changed line.
            EXPECT_EQ(Log().find("[Keys]"), std::string::npos) << Log();
        }
    }
}

// A file without a [Keys] section at all gives every default and one line.
TEST_F(SettingsTest, NoKeysSectionGivesTheDefaultBindings) {
    WriteFile("Wobblemunk.ini", "[Settings]\nTooltips = 0\n");
    LoadSettings();
    EXPECT_EQ(Settings.KeyBindings[0][kBindUp], 0xC8);
    EXPECT_EQ(Settings.KeyBindings[0][kBindFire], 0x39);
    EXPECT_EQ(Settings.JoyBindings[0][kBindFire], 1);
    const std::string log = Log();
    EXPECT_NE(log.find("Wobblemunk.ini: no [Keys] section; the default bindings are kept\n"),
              std::string::npos)
        << log;
    // The single summary line stands in for a separate message per key.
    EXPECT_EQ(log.find("is missing"), std::string::npos) << log;
}

TEST_F(SettingsTest, ControlCharactersNeverReachTheFile) {
    // Written out as it stands, this name would open a section of its own and bind hero1Left to 1.
    // With the newlines dropped it stays a single name line.
    std::snprintf(Settings.UserName, sizeof Settings.UserName, "Bob\n[Keys]\nhero1Left = 1");
    std::snprintf(Settings.UserEmail, sizeof Settings.UserEmail, "a\rb\tc\x7f");
    SaveSettings();
    const std::string saved = ReadFile("Wobblemunk.ini");
    EXPECT_NE(saved.find("name = Bob[Keys]hero1Left = 1\n"), std::string::npos);
    EXPECT_NE(saved.find("email = abc\n"), std::string::npos);
    ResetSettingsToDefaults();
    LoadSettings();
    // 0xCB is the default, so the text inside the name was not taken as a binding.
    EXPECT_EQ(Settings.KeyBindings[0][kBindLeft], 0xCB);
}

TEST_F(SettingsTest, AnOldPlainPasswordIsAcceptedInAnyCaseAndSavedOnlyInStoredForm) {
    WriteFile("Wobblemunk.ini", "[Settings]\nParent option = 1\nPassword = Secret\n");
    LoadSettings();
    // The conversion happens at load: the plain word is already gone from the record before
    // anything is saved. Lowering the case catches it in any spelling.
    EXPECT_EQ(Lower(Settings.Password).find("secret"), std::string::npos);
    EXPECT_EQ(CheckParentalPassword("sECRET"), 1);
    EXPECT_EQ(CheckParentalPassword("Secret"), 1);
    EXPECT_EQ(CheckParentalPassword("Secret2"), 0);
    EXPECT_EQ(CheckParentalPassword(""), 0);
    SaveSettings();
    const std::string saved = ReadFile("Wobblemunk.ini");
    EXPECT_EQ(Lower(saved).find("secret"), std::string::npos);
    EXPECT_NE(saved.find("Password = $"), std::string::npos);
}

TEST_F(SettingsTest, AStoredFormSurvivesLoadAndSaveUnchanged) {
    SetParentalPassword("Hidden");
    // Copied because the reset and the load below overwrite the field.
    const std::string stored = Settings.Password;
    SaveSettings();
    ResetSettingsToDefaults();
    LoadSettings();
    // A new salt is drawn whenever a password is set, so equal text shows that loading kept the
    // stored form instead of hashing it a second time.
    EXPECT_EQ(std::string(Settings.Password), stored);
    EXPECT_EQ(CheckParentalPassword("HIDDEN"), 1);
    SaveSettings();
    EXPECT_NE(ReadFile("Wobblemunk.ini").find("Password = " + stored + "\n"), std::string::npos);
}

TEST_F(SettingsTest, SettingAPassword) {
    SetParentalPassword("Same");
    const std::string first = Settings.Password;
    SetParentalPassword("Same");
    EXPECT_NE(std::string(Settings.Password), first) << "a new salt every time";
    EXPECT_EQ(CheckParentalPassword("same"), 1);
    EXPECT_EQ(CheckParentalPassword("sam"), 0);

    SetParentalPassword("\xC4rger");  // Latin-1 capital A umlaut
    // 0xC4 and 0xE4 are the capital and small form of the same Latin-1 letter, so ignoring case
    // has to reach beyond ASCII.
    EXPECT_EQ(CheckParentalPassword("\xE4RGER"), 1);

    SetParentalPassword("");
    EXPECT_STREQ(Settings.Password, "");
    EXPECT_EQ(CheckParentalPassword(""), 1);
    EXPECT_EQ(CheckParentalPassword("x"), 0);
}

TEST_F(SettingsTest, ADamagedStoredFormIsTakenAsItsPlainText) {
    // The text starts like a stored form, but "zz" is not hexadecimal. It is then treated as a
    // password typed in plain, which again matches in any case.
    WriteFile("Wobblemunk.ini", "[Settings]\nPassword = $wmsha256$00zz\n");
    LoadSettings();
    EXPECT_EQ(CheckParentalPassword("$WMSHA256$00ZZ"), 1);
    EXPECT_EQ(CheckParentalPassword(""), 0);
}

// A write that fails half-way (here: a file-size limit standing in for a
// full disk) keeps the old file and says so.
TEST_F(SettingsTest, AFailedWriteKeepsTheOldFile) {
    WriteFile("Wobblemunk.ini", "[Settings]\nSound volume = 7\n");
    // Differs from the 7 in the file, so a save that went through would be seen.
    Settings.SoundVolume = 99;
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit return an
    // error that the save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered; the hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    rlimit small = old;
    small.rlim_cur = 200;  // room for the log line, not for the settings
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveSettings();
    // The limit goes back before the signal handler does, so no write can meet the small limit
    // with the default action in force.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(ReadFile("Wobblemunk.ini"), "[Settings]\nSound volume = 7\n");
    const std::string log = Log();
    EXPECT_EQ(log.find("Config saved"), std::string::npos);
    EXPECT_NE(log.find("Config not saved: "), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2)
        << "temporary file left";
}

TEST_F(SettingsTest, AReadOnlyDirectoryKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
    WriteFile("Wobblemunk.ini", "old");
    // Without write permission on the directory no entry can be created, renamed or removed, but
    // the existing file itself stays writable. The unchanged text therefore also rules out a save
    // that writes straight into the old file.
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
    SaveSettings();
    // Given back before the checks, so that the directory can be cleaned up whatever they find.
    fs::permissions(".", fs::perms::owner_all);
    EXPECT_EQ(ReadFile("Wobblemunk.ini"), "old");
}

TEST_F(SettingsTest, ADirectoryInTheWayIsNotReplaced) {
    // The inner directory makes the obstacle non-empty, so a plain remove or rename could not
    // clear it away.
    fs::create_directories("Wobblemunk.ini/inner");
    SaveSettings();
    EXPECT_TRUE(fs::is_directory("Wobblemunk.ini/inner"));
    EXPECT_NE(Log().find("Config not saved: "), std::string::npos);
    // The iterator does not descend, so the directory named Wobblemunk.ini counts as one entry and
    // Log.txt as the other.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2)
        << "temporary file left";
}

}  // namespace
