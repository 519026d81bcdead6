#pragma once
// The names under which keys and joystick buttons are written in menu files
// (HOTKEY, KEY, JOY) and shown in key and joystick-button controls. Keys go
// by their DirectInput codes, buttons by their index 0..31.

#include <array>
#include <cstddef>
#include <string>

constexpr int kKeyNameCount = 212;
constexpr int kJoyButtonNameCount = 4;

// Room for the longest name ("NUMENTER") and its terminator.
constexpr int kKeyNameLength = 12;
// Indexed by key code; codes without a name have "". Held as characters,
// not pointers, so the tables stay read-only.
extern const std::array<std::array<char16_t, kKeyNameLength>, kKeyNameCount> KeyNames;
extern const std::array<std::array<char16_t, kKeyNameLength>, kJoyButtonNameCount> JoyButtonNames;
// Joystick buttons are numbered 0..31.
constexpr int kMaxJoyButtonIndex = 31;

// The first code 1..211 whose name matches (any case), or 0. Names longer
// than 63 characters match nothing.
int KeyNameToCode(const char* name);
// 0..3 for "Button A".."Button D" (any case), else -1.
int JoyButtonNameToIndex(const char* name);
// "" for codes outside the table.
const char16_t* KeyName(int code);
// "Button A".."Button D" for 0..3; the higher buttons of a pad count on as
// "Button 5", "Button 6", ... up to 31; "" outside 0..31.
std::u16string JoyButtonName(int button);
