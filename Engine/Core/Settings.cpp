#include "Engine/Core/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Engine/Core/Convert.h"
#include "Engine/Core/IniFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SafeFile.h"
#include "platform/Digest.h"
#include "platform/KeyCodes.h"
#include "platform/Platform.h"

SettingsRecord Settings;
int EffectsEnabled = 1;

namespace {

constexpr const char* kFileName = "Wobblemunk.ini";
// The stored password: the prefix, 16 salt bytes in hex, "$", SHA-256 in hex.
// Only a value of exactly that shape counts as stored; anything else is a
// plain password from an older file.
constexpr const char* kPrefix = "$wmsha256$";
constexpr size_t kSaltBytes = 16;

// The bindings under [Keys], in the order the file lists them. Plain
// characters and indices, so the table is read-only data.
struct BindingKey {
    char name[16];
    bool joystick;  // a JoyBindings button, else a KeyBindings key code
    uint8_t player;
    uint8_t slot;
};
constexpr BindingKey kBindingKeys[] = {
    {"hero1Left", false, 0, kBindLeft}, {"hero1Right", false, 0, kBindRight},
    {"hero1Up", false, 0, kBindUp},     {"hero1Fire", false, 0, kBindFire},
    {"hero2Left", false, 1, kBindLeft}, {"hero2Right", false, 1, kBindRight},
    {"hero2Up", false, 1, kBindUp},     {"hero2Fire", false, 1, kBindFire},
    {"hero1joyUp", true, 0, kBindUp},   {"hero1joyFire", true, 0, kBindFire},
    {"hero2joyUp", true, 1, kBindUp},   {"hero2joyFire", true, 1, kBindFire},
};

uint8_t& Binding(const BindingKey& k) {
    return (k.joystick ? Settings.JoyBindings : Settings.KeyBindings)[k.player][k.slot];
}

// ISO-8859-1 lower case.
unsigned char Lower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    return c;
}

bool EqualNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (Lower(static_cast<unsigned char>(*a)) != Lower(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

bool ParseHex(const char* s, size_t n, uint8_t* out) {
    auto nib = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < n; ++i) {
        int hi = nib(s[2 * i]), lo = nib(s[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = uint8_t(hi * 16 + lo);
    }
    return true;
}

bool Digest(const uint8_t* salt, const char* typed, uint8_t out[plat::kSha256Bytes]) {
    std::string msg(reinterpret_cast<const char*>(salt), kSaltBytes);
    for (const char* p = typed; *p; ++p) msg.push_back(char(Lower(static_cast<unsigned char>(*p))));
    return plat::Sha256(msg.data(), msg.size(), out);
}

// Splits a stored form into salt and digest; false when it is malformed.
bool ParseStored(const char* v, uint8_t salt[kSaltBytes], uint8_t digest[plat::kSha256Bytes]) {
    if (std::strncmp(v, kPrefix, std::strlen(kPrefix)) != 0) return false;
    const char* p = v + std::strlen(kPrefix);
    if (std::strlen(p) != kSaltBytes * 2 + 1 + plat::kSha256Bytes * 2) return false;
    if (p[kSaltBytes * 2] != '$') return false;
    return ParseHex(p, kSaltBytes, salt) && ParseHex(p + kSaltBytes * 2 + 1, plat::kSha256Bytes, digest);
}

bool IsStoredForm(const char* v) {
    uint8_t salt[kSaltBytes];
    uint8_t digest[plat::kSha256Bytes];
    return ParseStored(v, salt, digest);
}

// The stored form of typed with a new salt into out; false when no random
// salt or digest could be had (out is then left alone).
bool MakeStored(const char* typed, char* out, size_t cap) {
    uint8_t salt[kSaltBytes];
    uint8_t digest[plat::kSha256Bytes];
    if (!plat::RandomBytes(salt, sizeof salt) || !Digest(salt, typed, digest)) return false;
    std::string s =
        std::string(kPrefix) + BytesToHex(salt, sizeof salt) + "$" + BytesToHex(digest, sizeof digest);
    if (s.size() + 1 > cap) return false;
    std::memcpy(out, s.c_str(), s.size() + 1);
    return true;
}

// A plain password from an older file becomes the stored form at once, so
// the typed text never stays in memory or reaches the file.
void StorePlainPassword() {
    if (!Settings.Password[0] || IsStoredForm(Settings.Password)) return;
    char stored[sizeof Settings.Password];
    if (MakeStored(Settings.Password, stored, sizeof stored)) {
        std::memcpy(Settings.Password, stored, sizeof stored);
    } else {
        LogPrintf("Parental password could not be stored\n");
    }
}

// Text values lose control characters: a typed name must never add a line.
std::string Clean(const char* s) {
    std::string r;
    for (const char* p = s; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != 0x7F) r.push_back(char(c));
    }
    return r;
}

void CleanField(char* field) {
    std::string c = Clean(field);
    std::memcpy(field, c.c_str(), c.size() + 1);
}

void PutInt(std::string& out, const char* key, int v) {
    char buf[160];
    int n = std::snprintf(buf, sizeof buf, "%s = %d\n", key, v);
    if (n > 0 && size_t(n) < sizeof buf) out += buf;
}

void PutText(std::string& out, const char* key, const char* v) {
    out += key;
    out += " = ";
    out += Clean(v);
    out += '\n';
}

std::string Render() {
    const SettingsRecord& s = Settings;
    std::string out = "[Settings]\n";
    PutInt(out, "60FPS", s.Limit60Fps);
    PutInt(out, "VSync", s.VSync);
    PutInt(out, "Detail level", s.DetailLevel);
    PutInt(out, "Sound enable", s.SoundEnable);
    PutInt(out, "Music enable", s.MusicEnable);
    PutInt(out, "Sound volume", s.SoundVolume);
    PutInt(out, "Music volume", s.MusicVolume);
    PutInt(out, "Tooltips", s.Tooltips);
    PutInt(out, "Parent option", s.ParentOption);
    PutText(out, "Password", s.Password);
    PutInt(out, "TTPmin", s.TTPmin);
    PutInt(out, "TTPhour", s.TTPhour);
    PutText(out, "Score server", s.ScoreServer);
    out += "\n[User]\n";
    PutText(out, "name", s.UserName);
    PutText(out, "email", s.UserEmail);
    PutText(out, "age", s.UserAge);
    PutText(out, "country", s.UserCountry);
    PutInt(out, "dnd", s.Dnd);
    out += "\n[Keys]\n";
    PutInt(out, "input0", s.InputDevice[0]);
    PutInt(out, "input1", s.InputDevice[1]);
    for (const BindingKey& k : kBindingKeys) PutInt(out, k.name, Binding(k));
    return out;
}

// Why the settings file just read cannot be taken for text, or empty. The
// reader stops at a NUL byte (UTF-16 is full of them) and drops every CR, so
// lines ended by CR alone run together: either way the values after that
// point would be lost without a word when the defaults are saved over them.
std::string WhyNotText(const char* data, size_t size) {
    if (size >= 2 && ((uint8_t(data[0]) == 0xFF && uint8_t(data[1]) == 0xFE) ||
                      (uint8_t(data[0]) == 0xFE && uint8_t(data[1]) == 0xFF)))
        return "UTF-16 text";
    // The mark stands before the first "[": the first section would be lost.
    if (size >= 3 && uint8_t(data[0]) == 0xEF && uint8_t(data[1]) == 0xBB && uint8_t(data[2]) == 0xBF)
        return "a UTF-8 byte-order mark";
    if (const void* nul = std::memchr(data, 0, size)) {
        char why[64];
        std::snprintf(why, sizeof why, "a NUL byte at offset %zu",
                      size_t(static_cast<const char*>(nul) - data));
        return why;
    }
    for (size_t i = 0; i < size; ++i)
        if (data[i] == '\r' && (i + 1 >= size || data[i + 1] != '\n') && (i == 0 || data[i - 1] != '\n'))
            return "lines ended by CR alone";
    return {};
}

// Keeps the settings file under the first free name "Wobblemunk.ini.unreadable"
// (then ".1", ".2", ...); never replaces an earlier kept file.
void KeepAside() {
    for (int n = 0; n < 100; ++n) {
        char aside[64];
        if (n == 0)
            std::snprintf(aside, sizeof aside, "%s.unreadable", kFileName);
        else
            std::snprintf(aside, sizeof aside, "%s.unreadable.%d", kFileName, n);
        struct stat st {};
        if (lstat(aside, &st) == 0) continue;
        std::string error;
        if (WriteFileWhole(aside, Settings.notText.bytes.data(), Settings.notText.bytes.size(), false,
                           &error)) {
            LogPrintf("Settings file '%s' (%s) kept as '%s'\n", kFileName, Settings.notText.why.c_str(),
                      aside);
        } else {
            LogPrintf("Settings file '%s' could not be kept aside: %s\n", kFileName, error.c_str());
        }
        return;
    }
    LogPrintf("Settings file '%s' could not be kept aside: too many kept already\n", kFileName);
}

// Each number of the file held to what it can mean, with a line naming the
// key: a volume of 2147483647 would overflow the first "+" click.
struct SettingRange {
    const char* section;
    const char* key;
    int* field;
    int low, high;
};

void HoldToRanges() {
    SettingsRecord& s = Settings;
    const SettingRange ranges[] = {
        {"Settings", "Fullscreen", &s.Fullscreen, 0, 1},
        {"Settings", "Detail level", &s.DetailLevel, 0, 2},
        {"Settings", "Tooltips", &s.Tooltips, 0, 1},
        {"Settings", "Sound enable", &s.SoundEnable, 0, 1},
        {"Settings", "Music enable", &s.MusicEnable, 0, 1},
        {"Settings", "60FPS", &s.Limit60Fps, 0, 1},
        {"Settings", "VSync", &s.VSync, 0, 1},
        {"Settings", "Sound volume", &s.SoundVolume, 0, 100},
        {"Settings", "Music volume", &s.MusicVolume, 0, 100},
        {"Settings", "Parent option", &s.ParentOption, 0, 1},
        // The parental play time: its menu takes two digits of each.
        {"Settings", "TTPmin", &s.TTPmin, 0, 59},
        {"Settings", "TTPhour", &s.TTPhour, 0, 99},
        {"Keys", "input0", &s.InputDevice[0], 0, 1},
        {"Keys", "input1", &s.InputDevice[1], 0, 1},
    };
    for (const SettingRange& r : ranges) {
        const int v = *r.field;
        if (v >= r.low && v <= r.high) continue;
        *r.field = v < r.low ? r.low : r.high;
        LogPrintf("%s: [%s] %s = %d held to %d\n", kFileName, r.section, r.key, v, *r.field);
    }
}

// The number a binding's value begins with (after blanks and a "+"), held
// to 32 bits; -1 when it begins with none (a word, a minus sign).
int64_t BindingNumber(const char* v) {
    while (*v == ' ' || *v == '\t') ++v;
    if (*v == '+') ++v;
    if (*v < '0' || *v > '9') return -1;
    int64_t n = 0;
    for (; *v >= '0' && *v <= '9'; ++v) n = std::min<int64_t>(n * 10 + (*v - '0'), INT32_MAX);
    return n;
}

// Each binding of [Keys] as the low byte of its number. A binding the file
// gives no number for, or one that names no key (code 0) or no joystick
// button (32 and above), would leave a hero without that control: it keeps
// the value it has (the default at start-up), with a line naming the key.
void ReadBindings(IniFile& ini) {
    if (!ini.FindSection("Keys")) {
        LogPrintf("%s: no [Keys] section; the default bindings are kept\n", kFileName);
        return;
    }
    for (const BindingKey& k : kBindingKeys) {
        uint8_t& field = Binding(k);
        const char* v = ini.FindValue("Keys", k.name);
        if (!v) {
            LogPrintf("%s: [Keys] %s is missing; default %d kept\n", kFileName, k.name, field);
            continue;
        }
        const int64_t n = BindingNumber(v);
        const int code = n < 0 ? -1 : int(n & 0xFF);
        const bool usable = k.joystick ? code >= 0 && code < plat::kJoyButtons : code > 0;
        if (!usable) {
            LogPrintf("%s: [Keys] %s = %s is not a %s; default %d kept\n", kFileName, k.name, v,
                      k.joystick ? "joystick button" : "key code", field);
            continue;
        }
        field = uint8_t(code);
    }
}

}  // namespace

void ResetSettingsToDefaults() {
    Settings = SettingsRecord{};
    EffectsEnabled = 1;
}

int LoadSettings(int* fileRead) {
    // A save killed halfway leaves its temporary file; no other copy of the
    // game runs now (the start holds the instance lock), so it is stale.
    if (int n = RemoveLeftTemporaries(kFileName))
        LogPrintf("Removed %d temporary settings file%s left by an earlier run\n", n, n == 1 ? "" : "s");
    Settings.notText.why.clear();
    Settings.notText.bytes.clear();
    IniFile ini(kFileName);
    if (fileRead) *fileRead = ini.Data ? 1 : 0;
    if (ini.Data) {
        const size_t size = size_t(std::max(0, DataGetFileSize()));
        Settings.notText.why = WhyNotText(ini.Data, size);
        if (!Settings.notText.why.empty()) Settings.notText.bytes.assign(ini.Data, size);
        if (!Settings.notText.why.empty())
            LogPrintf(
                "Settings file '%s' cannot be read as text (%s); it is kept when the settings are saved\n",
                kFileName, Settings.notText.why.c_str());
        SettingsRecord& s = Settings;
        s.Fullscreen = ini.GetInt("Settings", "Fullscreen", 1);
        s.DetailLevel = ini.GetInt("Settings", "Detail level", 1);
        s.Tooltips = ini.GetInt("Settings", "Tooltips", 1);
        s.SoundEnable = ini.GetInt("Settings", "Sound enable", 1);
        s.MusicEnable = ini.GetInt("Settings", "Music enable", 1);
        s.Limit60Fps = ini.GetInt("Settings", "60FPS", 1);
        s.VSync = ini.GetInt("Settings", "VSync", 1);
        s.SoundVolume = ini.GetInt("Settings", "Sound volume", 100);
        s.MusicVolume = ini.GetInt("Settings", "Music volume", 50);
        s.ParentOption = ini.GetInt("Settings", "Parent option", 0);
        s.TTPmin = ini.GetInt("Settings", "TTPmin", 0);
        s.TTPhour = ini.GetInt("Settings", "TTPhour", 0);
        ini.GetString("Settings", "Password", "", s.Password, int(sizeof s.Password));
        ini.GetString("Settings", "Score server", "", s.ScoreServer, int(sizeof s.ScoreServer));

        ini.GetString("User", "name", "", s.UserName, int(sizeof s.UserName));
        ini.GetString("User", "email", "", s.UserEmail, int(sizeof s.UserEmail));
        ini.GetString("User", "age", "", s.UserAge, int(sizeof s.UserAge));
        ini.GetString("User", "country", "", s.UserCountry, int(sizeof s.UserCountry));
        for (char* f : {s.Password, s.ScoreServer, s.UserName, s.UserEmail, s.UserAge, s.UserCountry})
            CleanField(f);

        s.InputDevice[0] = ini.GetInt("Keys", "input0", 0);
        s.InputDevice[1] = ini.GetInt("Keys", "input1", 0);
        ReadBindings(ini);
        // Read, but never written back.
        auto slot = [&ini](const char* name, uint8_t& field) {
            field = uint8_t(ini.GetInt("Keys", name, field) & 0xFF);
        };
        slot("playersJoyNumber0", Settings.PlayerJoystick[0]);
        slot("playersJoyNumber1", Settings.PlayerJoystick[1]);
        HoldToRanges();
        StorePlainPassword();
    }
    EffectsEnabled = Settings.DetailLevel != 0 ? 1 : 0;
    return 1;
}

int SaveSettings() {
    StorePlainPassword();
    Settings.Dnd = 1;
    std::string error;
    if (!Settings.notText.why.empty()) {
        KeepAside();
        Settings.notText.why.clear();
        Settings.notText.bytes.clear();
    }
    const std::string text = Render();
    if (WriteFileWhole(kFileName, text.data(), text.size(), true, &error)) {
        LogPrintf("Config saved\n");
    } else {
        LogPrintf("Config not saved: %s\n", error.c_str());
    }
    return 1;
}

void SetParentalPassword(const char* typed) {
    if (!typed || !typed[0]) {
        Settings.Password[0] = 0;
        return;
    }
    if (!MakeStored(Clean(typed).c_str(), Settings.Password, sizeof Settings.Password))
        LogPrintf("Parental password could not be stored\n");
}

int CheckParentalPassword(const char* typed) {
    if (!typed) typed = "";
    const char* stored = Settings.Password;
    if (!stored[0]) return typed[0] == 0 ? 1 : 0;
    if (!IsStoredForm(stored)) return EqualNoCase(stored, typed) ? 1 : 0;
    uint8_t salt[kSaltBytes];
    uint8_t want[plat::kSha256Bytes];
    uint8_t got[plat::kSha256Bytes];
    if (!ParseStored(stored, salt, want)) {
        LogPrintf("Parental password: the stored form is damaged\n");
        return 0;
    }
    std::string clean = Clean(typed);
    if (!Digest(salt, clean.c_str(), got)) return 0;
    uint8_t diff = 0;
    for (size_t i = 0; i < sizeof got; ++i) diff = uint8_t(diff | (got[i] ^ want[i]));
    return diff == 0 ? 1 : 0;
}
