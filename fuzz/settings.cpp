// Fuzzes the player's settings file: the input is "Wobblemunk.ini". What is
// read must lie in range and survive a save and a second load unchanged.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Engine/Core/Settings.h"
#include "FuzzQuiet.h"

namespace {

// An input of no bytes still creates the file, so LoadSettings meets an empty file rather than a
// missing one.
void WriteInput(const uint8_t* data, size_t size) {
    FILE* f = std::fopen("Wobblemunk.ini", "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// The ending zero must lie inside the array, so a field of capacity bytes holds at most capacity -
// 1 characters.
void CheckText(const char* field, size_t capacity) {
    const size_t n = strnlen(field, capacity);
    if (n >= capacity) std::abort();
    for (size_t i = 0; i < n; ++i) {
        // Plain char may be signed: a byte such as 0xE9 would then be negative and fail the test
        // against 0x20, although bytes from 0x80 up are allowed here.
        const unsigned char c = static_cast<unsigned char>(field[i]);
        if (c < 0x20 || c == 0x7F) std::abort();
    }
}

void CheckRange(int v, int low, int high) {
    if (v < low || v > high) std::abort();
}

// Everything the file keeps (Fullscreen and the joystick slots are read only).
struct Kept {
    SettingsRecord s;
};

// Takes a copy by value, because the reset and the second load overwrite the global Settings.
Kept Snapshot() {
    Kept k{Settings};
    k.s.Fullscreen = 0;
    return k;
}

// The file cannot hold spaces around a value (the reader skips them), so a
// text that lost a control character next to a space may lose that space.
bool SameText(const char* a, const char* b) {
    auto trim = [](const char* t) {
        std::string r(t);
        const size_t first = r.find_first_not_of(' ');
        // A text of spaces alone has no first character to keep, and substr would throw on npos.
        if (first == std::string::npos) return std::string();
        // For "  ab " the first letter is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters are
        // kept.
        return r.substr(first, r.find_last_not_of(' ') - first + 1);
    };
    return trim(a) == trim(b);
}

// A setting that is added to the file needs a line here as well, or its loss in a save goes
// unnoticed. Fullscreen is not compared.
bool Same(const Kept& a, const Kept& b) {
    const SettingsRecord &x = a.s, &y = b.s;
    return x.DetailLevel == y.DetailLevel && x.Tooltips == y.Tooltips && x.SoundEnable == y.SoundEnable &&
           x.MusicEnable == y.MusicEnable && x.Limit60Fps == y.Limit60Fps && x.VSync == y.VSync &&
           x.SoundVolume == y.SoundVolume && x.MusicVolume == y.MusicVolume &&
           x.ParentOption == y.ParentOption && x.TTPmin == y.TTPmin && x.TTPhour == y.TTPhour &&
           SameText(x.Password, y.Password) && SameText(x.UserName, y.UserName) &&
           SameText(x.UserEmail, y.UserEmail) && SameText(x.UserAge, y.UserAge) &&
           SameText(x.UserCountry, y.UserCountry) && SameText(x.ScoreServer, y.ScoreServer) &&
           x.InputDevice[0] == y.InputDevice[0] && x.InputDevice[1] == y.InputDevice[1] &&
           std::memcmp(x.KeyBindings, y.KeyBindings, sizeof x.KeyBindings) == 0 &&
           std::memcmp(x.JoyBindings, y.JoyBindings, sizeof x.JoyBindings) == 0;
}

// Runs before and after each input, so that neither file of one input is there when the next one
// loads.
void RemoveFiles() {
    std::remove("Wobblemunk.ini");
    std::remove("Wobblemunk.ini.unreadable");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInTempDir here;
    RemoveFiles();
    WriteInput(data, size);
    // Settings is global and outlives one input. Without the reset, a key the file lacks would
    // keep the value of the input before, and a failure could not be repeated from its input
    // alone.
    ResetSettingsToDefaults();
    LoadSettings();
    // This refers to the live global, so the checks below see what the first load left; the copy
    // for the comparison is taken after them.
    const SettingsRecord& s = Settings;
    CheckRange(s.Fullscreen, 0, 1);
    CheckRange(s.DetailLevel, 0, 2);
    CheckRange(s.SoundVolume, 0, 100);
    CheckRange(s.MusicVolume, 0, 100);
    CheckRange(s.TTPmin, 0, 59);
    CheckRange(s.TTPhour, 0, 99);
    CheckRange(s.InputDevice[0], 0, 1);
    CheckRange(s.InputDevice[1], 0, 1);
    CheckText(s.Password, sizeof s.Password);
    CheckText(s.UserName, sizeof s.UserName);
    CheckText(s.UserEmail, sizeof s.UserEmail);
    CheckText(s.UserAge, sizeof s.UserAge);
    CheckText(s.UserCountry, sizeof s.UserCountry);
    CheckText(s.ScoreServer, sizeof s.ScoreServer);
    // The switch follows from the detail level: level 0 turns effects off, levels 1 and 2 turn
    // them on.
    if (EffectsEnabled != (s.DetailLevel != 0 ? 1 : 0)) std::abort();

    const Kept first = Snapshot();
    SaveSettings();
    // Back to the defaults, so that a value SaveSettings failed to write shows up as a difference
    // instead of surviving in memory.
    ResetSettingsToDefaults();
    LoadSettings();
    if (!Same(first, Snapshot())) std::abort();
    RemoveFiles();
    return 0;
}
