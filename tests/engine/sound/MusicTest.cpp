/*
 * Checks how music is started, faded, cycled through play lists, paused and freed, mostly against
 * a fake module player. The fixture installs the fake, writes the list files, loads them and sets
 * the clock. Each simulated frame then moves that clock by 16 ms and runs one music update.
 * Results are read from three places: the global Music state, the fake's records and the log. The
 * last tests leave the fake out: one has no player at all, and the others start the engine on
 * generated tunes, one of them with a second thread pulling audio.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Sound/Mixer.h"
#include "SoundFixture.h"

namespace {

// Stands in for the module library: modules are short texts naming
// themselves; "BAD" fails to load.
class FakePlayer : public MusicPlayer {
public:
    struct Song {
        std::string text;
        int order = -1, row = -1;
        bool playing = false;
        int volume = -1;
    };
    // Holds the modules loaded and not yet freed, so its size shows whether one was left behind.
    std::map<uint32_t, Song> songs;
    std::vector<int> volumes;  // every volume set, in order
    int loads = 0, frees = 0, pauses = 0, plays = 0;
    // Handles count up from 0x100 and a failed load uses none up, so the first module that loads
    // is 0100 in the log. 0 stays free to mean "no module".
    uint32_t next = 0x100;
    unsigned lastFlags = 0;

    uint32_t Load(const uint8_t* data, unsigned size, unsigned flags) override {
        // Counted before the "BAD" check, so a failed load counts as well.
        ++loads;
        lastFlags = flags;
        std::string t(reinterpret_cast<const char*>(data), size);
        if (t == "BAD") return 0;
        songs[next].text = t;
        return next++;
    }
    bool SetPosition(uint32_t h, int order, int row) override {
        // The lookup comes first because songs[h] would create an entry for an unknown handle and
        // make a freed module seem alive.
        if (!songs.count(h)) return false;
        songs[h].order = order;
        songs[h].row = row;
        return true;
    }
    bool Play(uint32_t h) override {
        ++plays;
        if (!songs.count(h)) return false;
        songs[h].playing = true;
        return true;
    }
    bool Pause(uint32_t h) override {
        ++pauses;
        if (!songs.count(h)) return false;
        songs[h].playing = false;
        return true;
    }
    bool SetVolume(uint32_t h, int v) override {
        // Recorded before the handle is checked, so an empty list proves that no call was made,
        // not merely that none succeeded.
        volumes.push_back(v);
        if (!songs.count(h)) return false;
        songs[h].volume = v;
        return true;
    }
    void Free(uint32_t h) override {
        // Counts calls, not modules erased: a second free of the same handle would show up in the
        // total.
        ++frees;
        songs.erase(h);
    }
    int ErrorCode() override { return 42; }

    // The text of the module now playing, "" for none.
    std::string Now() const {
        // Looks only at whether the module is loaded, so a paused or fading one is still named.
        // Handle 0 is not in the map and gives "".
        auto it = songs.find(Music.MusicHandle);
        return it == songs.end() ? "" : it->second.text;
    }
};

class MusicTest : public soundtest::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        FXSetMusicPlayer(&fake);
        std::string list;
        // Each entry gets order 2 and row 5, which differ from the -1 a Song starts with, so a
        // position that was not passed on is noticed.
        for (const char* n : {"A", "B", "Menu", "Bonus", "Broken"})
            list += std::string("*MUSIC ") + n + "\n{\n *FILE " + n + ".xm\n *ORDER 2\n *ROW 5\n}\n";
        wmtest::WriteFile("Music/Music.ini", list);
        for (const char* n : {"A", "B", "Menu", "Bonus"})
            wmtest::WriteFile(std::string("Music/") + n + ".xm", n);
        // Broken is in the list and its file exists, so it fails at the load, unlike a name that
        // the list lacks.
        wmtest::WriteFile("Music/Broken.xm", "BAD");
        FXLoadMusicList();
        nullplat::SetTicks(1000);
    }
    void WritePlayList(const std::string& text) {
        wmtest::WriteFile("Levels/Castle/music_list.ini", text);
        FXLoadPlayList("Levels\\Castle\\music_list.ini");
    }
    // One frame of 16 ms; returns what plays after it.
    std::string Frame() {
        // The clock moves before the update, so the first frame runs at 1016 ms.
        nullplat::AdvanceTicks(16);
        FXUpdateMusic();
        return fake.Now();
    }
    FakePlayer fake;
};

TEST_F(MusicTest, MusicListEntriesStartAtTheirOrderAndRowAndLoop) {
    EXPECT_EQ(Music.MusicCount, 5);
    // The list says "Menu": names match whatever their case.
    ASSERT_EQ(FXPlayMusic("menu", 0, 0, kMusicFlags), 1);
    EXPECT_EQ(fake.Now(), "Menu");
    EXPECT_EQ(fake.songs[Music.MusicHandle].order, 2);
    EXPECT_EQ(fake.songs[Music.MusicHandle].row, 5);
    EXPECT_EQ(fake.lastFlags, kMusicFlags);
    EXPECT_EQ(fake.songs[Music.MusicHandle].volume, 50);
    EXPECT_NE(Log().find("FXPlayMusic Song handle = 0100\n"), std::string::npos);
}

TEST_F(MusicTest, TheSameMusicAgainDoesNothing) {
    FXPlayMusic("Menu", 0, 0, kMusicFlags);
    std::string before = Log();
    uint32_t h = Music.MusicHandle;
    EXPECT_EQ(FXPlayMusic("MENU", 0, 0, kMusicFlags), 0);
    EXPECT_EQ(Music.MusicHandle, h);
    EXPECT_EQ(fake.loads, 1);
    EXPECT_EQ(fake.frees, 0);
    EXPECT_EQ(Log(), before);
}

// Each stop that frees says which module it freed, in the log's own form;
// a stop that keeps the module says nothing.
TEST_F(MusicTest, StoppingLogsTheHandleItFrees) {
    FXPlayMusic("A", 0, 0, kMusicFlags);
    FXPlayMusic("B", 0, 0, kMusicFlags);
    const std::string log = Log();
    // Starting A stops first with nothing loaded, which logs handle 0 as "00". Starting B then
    // frees A, logged as "0100".
    const size_t none = log.find("FXStopMusic handle = 00\n");
    const size_t first = log.find("FXStopMusic handle = 0100\n");
    ASSERT_NE(none, std::string::npos);
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(none, first);
    EXPECT_EQ(Count(log, "FXStopMusic handle"), 2u);
    FXStopMusic(1);
    EXPECT_EQ(Count(Log(), "FXStopMusic handle"), 2u);
    EXPECT_EQ(fake.frees, 1);
}

TEST_F(MusicTest, AnotherMusicStopsTheFirstAtOnce) {
    FXPlayMusic("A", 0, 0, kMusicFlags);
    FXPlayMusic("B", 0, 0, kMusicFlags);
    EXPECT_EQ(fake.Now(), "B");
    EXPECT_EQ(fake.songs.size(), 1u);
}

TEST_F(MusicTest, PlayListCyclesWithFades) {
    // The comma before the seconds is optional; the two tracks cover both forms.
    WritePlayList("*TRACK A, 10\n*TRACK B 20\n");
    ASSERT_EQ(Music.PlayListLength, 2);
    std::vector<std::string> seen;  // what plays after each frame
    // 3000 frames are 48 s. A takes about 625 + 51 frames and B 1250 + 51, so A is back near frame
    // 1977, well before the end.
    for (int f = 0; f < 3000; ++f) seen.push_back(Frame());
    EXPECT_EQ(seen[0], "A");
    // Runs of the same music: A about 10 s plus a 50-frame fade, B 20 s plus
    // its fade, then A again. The next track starts in the frame the fade
    // frees the previous one, so no frame is silent.
    struct Run {
        std::string what;
        int frames;
    };
    std::vector<Run> runs;
    for (const std::string& s : seen) {
        // A silent frame would open a run of its own named "", which the last check would catch.
        if (runs.empty() || runs.back().what != s) runs.push_back({s, 0});
        ++runs.back().frames;
    }
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0].what, "A");
    EXPECT_NEAR(runs[0].frames, 10000 / 16 + 51, 3);
    EXPECT_EQ(runs[1].what, "B");
    EXPECT_NEAR(runs[1].frames, 20000 / 16 + 51, 3);
    EXPECT_EQ(runs[2].what, "A");
    for (const Run& r : runs) EXPECT_NE(r.what, "");
}

TEST_F(MusicTest, FadeStepsTheVolumeDownFromTheSetting) {
    Settings.MusicVolume = 50;
    FXPlayMusic("A", 0, 0, kMusicFlags);
    // Drops the volume set when the track started, so that index 0 is the first step of the fade.
    fake.volumes.clear();
    FXFadeOutMusic();
    // The clock stands still here: the fade goes by updates, not by time. Each takes a fiftieth of
    // the setting, so the first gives 50 x 0.98 = 49.
    for (int i = 0; i < 25; ++i) FXUpdateMusic();
    ASSERT_EQ(fake.volumes.size(), 25u);
    EXPECT_EQ(fake.volumes[0], 49);
    EXPECT_EQ(fake.volumes.back(), 25);  // 50 x 0.5
    int frames = 25;
    while (Music.MusicHandle != 0 && frames < 200) {
        FXUpdateMusic();
        ++frames;
    }
    EXPECT_NEAR(frames, 51, 2);
    EXPECT_EQ(fake.frees, 1);
}

TEST_F(MusicTest, ATrackWithoutSecondsFadesAsSoonAsItStarts) {
    WritePlayList("*TRACK A\n*TRACK B, 5\n");
    EXPECT_EQ(Music.PlayList[0].length, 0);
    EXPECT_EQ(Frame(), "A");
    // The first frame only starts A; the second finds its time already up and begins the fade.
    Frame();
    EXPECT_EQ(Music.MusicFading, 1);
    int frames = 0;
    while (fake.Now() == "A" && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(fake.Now(), "B");
    EXPECT_NEAR(frames, 50, 2);
}

TEST_F(MusicTest, ANewPlayListFadesTheMenuMusicFirst) {
    FXPlayMusic("Menu", 0, 0, kMusicFlags);
    WritePlayList("*TRACK A, 10\n");
    // Loading the list begins the fade itself, before any frame has run.
    EXPECT_EQ(Music.MusicFading, 1);
    EXPECT_EQ(Music.CurrentMusic, -1);
    int frames = 0;
    while (fake.Now() == "Menu" && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(fake.Now(), "A");
    EXPECT_NEAR(frames, 51, 2);
}

TEST_F(MusicTest, ResetEndsThePlayList) {
    WritePlayList("*TRACK A, 10\n*TRACK B, 10\n");
    Frame();
    // The third argument, 0 in the other calls, is what drops the play list here.
    FXPlayMusic("Bonus", 0, 1, kMusicFlags);
    EXPECT_EQ(Music.PlayListLength, 0);
    // 32 s, well past A's 10 s, so a list still alive would have taken over from Bonus.
    for (int i = 0; i < 2000; ++i) Frame();
    EXPECT_EQ(fake.Now(), "Bonus");
}

TEST_F(MusicTest, ABrokenTrackIsLoggedOnceAndTheListMovesOn) {
    WritePlayList("*TRACK Broken, 10\n*TRACK A, 2\n*TRACK Nowhere, 3\n");
    // 120 frames are 1.92 s, just short of A's 2 s. Broken must have failed once and been passed
    // over, not tried again on each frame.
    for (int i = 0; i < 120; ++i) Frame();
    std::string log = Log();
    EXPECT_EQ(Count(log, "Playing 'Broken'"), 1u);
    EXPECT_EQ(Count(log, "Failed BASS_MusicLoad error code = 42\n"), 1u);
    EXPECT_EQ(fake.Now(), "A");
    // After A's time and fade the missing one fails once, then Broken is
    // tried again (the list went round), then A plays once more.
    for (int i = 0; i < 200; ++i) Frame();
    log = Log();
    EXPECT_EQ(Count(log, "Music not found - Nowhere"), 1u);
    EXPECT_EQ(Count(log, "Playing 'Broken'"), 2u);
    EXPECT_EQ(fake.Now(), "A");
}

TEST_F(MusicTest, AListOfNothingThatPlaysStaysQuiet) {
    WritePlayList("*TRACK Nowhere, 1\n");
    // 9.6 s for a 1 s track: once the whole list has failed it is not gone through again, or the
    // message would repeat.
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(Count(Log(), "Music not found - Nowhere"), 1u);
    EXPECT_EQ(fake.loads, 0);
}

TEST_F(MusicTest, VolumeWithNothingPlayingOnlyKeepsTheSetting) {
    FXSetMusicVolume(30);
    EXPECT_EQ(FXGetMusicVolume(), 30);
    EXPECT_TRUE(fake.volumes.empty());
    FXPlayMusic("A", 0, 0, kMusicFlags);
    FXSetMusicVolume(70);
    EXPECT_EQ(fake.songs[Music.MusicHandle].volume, 70);
}

TEST_F(MusicTest, SwitchingAwayPausesAndBackResumes) {
    FXActivateMusic(0);
    EXPECT_EQ(fake.pauses, 0);
    FXPlayMusic("A", 0, 0, kMusicFlags);
    FXActivateMusic(0);
    EXPECT_FALSE(fake.songs[Music.MusicHandle].playing);
    FXActivateMusic(1);
    EXPECT_TRUE(fake.songs[Music.MusicHandle].playing);
    EXPECT_EQ(fake.loads, 1);
}

TEST_F(MusicTest, MusicSwitchedOffLoadsNothing) {
    Settings.MusicEnable = 0;
    // The call returns 1 with music off too, so 1 does not prove that something plays.
    EXPECT_EQ(FXPlayMusic("A", 0, 0, kMusicFlags), 1);
    WritePlayList("*TRACK A, 10\n");
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(fake.loads, 0);
}

TEST_F(MusicTest, ListsKeepOnlyWhatFits) {
    std::string list;
    for (int i = 0; i < 20; ++i) list += "*MUSIC M" + std::to_string(i) + "\n{\n*FILE m.xm\n}\n";
    wmtest::WriteFile("Music/Music.ini", list);
    FXLoadMusicList();
    EXPECT_EQ(Music.MusicCount, kMaxMusic);
    // M15 at index 15 also shows that loading the list anew replaces the five entries from SetUp
    // instead of adding to them.
    EXPECT_EQ(FXFindMusic("M15"), 15);
    EXPECT_EQ(FXFindMusic("M16"), -1);
    std::string tracks;
    for (int i = 0; i < 40; ++i) tracks += "*TRACK T" + std::to_string(i) + ", " + std::to_string(i) + "\n";
    WritePlayList(tracks);
    EXPECT_EQ(Music.PlayListLength, kMaxPlayList);
    EXPECT_EQ(std::string(Music.PlayList[31].name), "T31");
    // Seconds in the file become milliseconds: 31 gives 31000.
    EXPECT_EQ(Music.PlayList[31].length, 31000);
    std::string log = Log();
    // Four entries are over the limit, yet the message comes once per load, not once per entry.
    EXPECT_EQ(Count(log, "Music list full"), 1u);
    EXPECT_EQ(Count(log, "Play list full"), 1u);
}

TEST_F(MusicTest, AMissingPlayListChangesNothing) {
    WritePlayList("*TRACK A, 10\n");
    FXLoadPlayList("Levels\\Nowhere\\music_list.ini");
    EXPECT_EQ(Music.PlayListLength, 1);
}

class MusicEngineTest : public soundtest::SoundTest {};

// No sound engine, so no music list: every request is "not found".
TEST_F(MusicEngineTest, SoundOffWithMusicOnFindsNoMusic) {
    FXSetMusicPlayer(nullptr);
    wmtest::WriteFile("Music/Music.ini", "*MUSIC Menu\n{\n*FILE Menu.xm\n}\n");
    // Music.ini is on disk, but nothing has loaded it: this test calls neither FXInit nor
    // FXLoadMusicList.
    EXPECT_EQ(FXPlayMusic("Menu", 0, 0, kMusicFlags), 0);
    EXPECT_NE(Log().find("\nMusic not found - Menu\n"), std::string::npos);
    EXPECT_EQ(Music.MusicHandle, 0u);
    EXPECT_EQ(Music.CurrentMusic, -1);
}

// The real module player on a generated tune, headless.
TEST_F(MusicEngineTest, GeneratedTunePlaysPausesAndResumesThroughTheEngine) {
    namespace fs = std::filesystem;
    // The files must be in place before FXInit, which loads the music list from them.
    fs::copy(fs::path(WM_GEN_DATA_DIR) / "Music", "Music", fs::copy_options::recursive);
    ASSERT_EQ(FXInit(), 0);
    ASSERT_GE(FXFindMusic("Level2"), 0);
    ASSERT_EQ(FXPlayMusic("Level2", 0, 0, kMusicFlags), 1);
    Settings.MusicVolume = 100;
    FXSetMusicVolume(100);
    EXPECT_GT(soundtest::Measure(Pull(44100)).left, 2000);
    FXActivateMusic(0);
    EXPECT_EQ(soundtest::Measure(Pull(22050)).left, 0);
    FXActivateMusic(1);
    EXPECT_GT(soundtest::Measure(Pull(22050)).left, 1000);
    FXStopMusic(0);
    EXPECT_EQ(Music.MusicHandle, 0u);
    Pull(4410);  // the tail of the last block
    EXPECT_EQ(soundtest::Measure(Pull(4410)).left, 0);
}

}  // namespace

namespace {

// The device pulls on its own thread while the game starts and stops
// sounds and music: every change must wait for the lock.
TEST_F(MusicEngineTest, ChangesWhileTheDevicePullsFromAnotherThread) {
    namespace fs = std::filesystem;
    fs::copy(fs::path(WM_GEN_DATA_DIR) / "Music", "Music", fs::copy_options::recursive);
    fs::copy(fs::path(WM_GEN_DATA_DIR) / "Sound", "Sound", fs::copy_options::recursive);
    testing::internal::CaptureStderr();
    // This assertion has to stay ahead of the thread: returning from the test with the thread
    // unjoined would end the whole process.
    ASSERT_EQ(FXInit(), 0);
    testing::internal::GetCapturedStderr();
    std::atomic<bool> stop{false};
    std::atomic<long> loud{0};
    std::thread device([&] {
        std::vector<int16_t> buf(2 * 256);
        while (!stop) {
            // Only full blocks are counted; a pull that gives less leaves loud as it was.
            if (nullplat::PullAudio(buf.data(), 256) == 256)
                for (int16_t v : buf) loud += v != 0;
        }
    });
    const char* tunes[] = {"Menu", "Bonus", "Level3"};
    for (int i = 0; i < 60; ++i) {
        FXPlaySound(i % 2 ? "Effects.Pop" : "Menu.Click", unsigned(i), i);
        if (i % 10 == 0) FXPlayMusic(tunes[(i / 10) % 3], 0, 0, kMusicFlags);
        // Hits i = 7, 22, 37 and 52, in turn resuming and pausing. The last one pauses, hence the
        // resume after the loop, without which the wait for sound could run dry.
        if (i % 15 == 7) FXActivateMusic(i % 2);
        FXUpdateMusic();
    }
    FXActivateMusic(1);
    // Waits for the device thread to hear something, with a limit so that silence fails the check
    // below instead of hanging.
    for (long spins = 0; loud == 0 && spins < 100000000; ++spins) std::this_thread::yield();
    EXPECT_GT(loud.load(), 0);
    // Released while the other thread is still pulling, so that shutting down is tried against a
    // pull as well. Only then is the thread told to stop.
    FXRelease();
    stop = true;
    device.join();
    EXPECT_FALSE(nullplat::AudioOpen());
}

}  // namespace
