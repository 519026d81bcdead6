#pragma once
// A fresh working directory with a log, the default settings, no data
// sources and the sound engine down; helpers to write banks and to pull
// the engine's output through the null audio device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Settings.h"
#include "Engine/Sound/FXSystem.h"
#include "Engine/Sound/Music.h"
#include "Engine/Sound/Sound.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/TestSupport.h"

namespace soundtest {

inline std::string Fixture(const char* name) {
    return wmtest::ReadFile(std::string(WM_BINARY_DIR) + "/soundfixtures/" + name);
}

struct Peaks {
    int left = 0, right = 0;
    int audibleFrames = 0;  // up to the last frame that is not silent
};

inline Peaks Measure(const std::vector<int16_t>& s) {
    Peaks p;
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        p.left = std::max(p.left, std::abs(int(s[i])));
        p.right = std::max(p.right, std::abs(int(s[i + 1])));
        if (s[i] || s[i + 1]) p.audibleFrames = int(i / 2) + 1;
    }
    return p;
}

class SoundTest : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        ResetSettingsToDefaults();
        FXSoundBudgetBytes = kFXDefaultSoundBudget;
        FXRelease();
        FXResetMusicState();
        FXSetMusicPlayer(nullptr);
    }
    void TearDown() override {
        FXRelease();
        FXResetMusicState();
        FXSetMusicPlayer(nullptr);
        DataDirTest::TearDown();
    }
    // Writes "Sound/<group>.ini".
    void Bank(const std::string& group, const std::string& text) {
        wmtest::WriteFile("Sound/" + group + ".ini", text);
    }
    void SoundFile(const std::string& name, const char* fixture) {
        wmtest::WriteFile("Sound/" + name, Fixture(fixture));
    }
    std::vector<int16_t> Pull(int frames) {
        std::vector<int16_t> out(size_t(2 * frames), 0);
        nullplat::PullAudio(out.data(), frames);
        return out;
    }
    std::string Log() { return wmtest::ReadFile("Log.txt"); }
    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
            ++n;
        return n;
    }
};

}  // namespace soundtest
