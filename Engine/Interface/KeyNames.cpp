/*
 * Expands a sparse list of key codes and names into fixed-size tables during compilation and
 * answers lookups in both directions from them. A code is itself the array index, so finding its
 * name takes one bounds check, while finding a code scans the table and stops at the first match.
 * Both searches compare narrow input with the wide table text through SameName. Joystick buttons
 * work alike, except that names past the lettered ones are composed on request.
 */
#include "Engine/Interface/KeyNames.h"

#include <cstdint>
#include <cstring>

namespace {

struct NamedKey {
    int code;
    const char16_t* name;
};

// clang-format off
constexpr NamedKey kNamed[] = {
    {1, u"ESC"}, {2, u"1"}, {3, u"2"}, {4, u"3"}, {5, u"4"}, {6, u"5"}, {7, u"6"}, {8, u"7"}, {9, u"8"},
    {10, u"9"}, {11, u"0"}, {12, u"-"}, {13, u"="}, {14, u"BACK"}, {15, u"TAB"}, {16, u"Q"}, {17, u"W"},
    {18, u"E"}, {19, u"R"}, {20, u"T"}, {21, u"Y"}, {22, u"U"}, {23, u"I"}, {24, u"O"}, {25, u"P"},
    {26, u"["}, {27, u"]"}, {28, u"RETURN"}, {29, u"LCTRL"}, {30, u"A"}, {31, u"S"}, {32, u"D"},
    {33, u"F"}, {34, u"G"}, {35, u"H"}, {36, u"J"}, {37, u"K"}, {38, u"L"}, {39, u";"}, {40, u"'"},
    {41, u"GRAVE"}, {42, u"LSHIFT"}, {43, u"SLASH"}, {44, u"Z"}, {45, u"X"}, {46, u"C"}, {47, u"V"},
    {48, u"B"}, {49, u"N"}, {50, u"M"}, {51, u", L"}, {52, u"."}, {53, u"/"}, {54, u"RSHIFT"},
    {55, u"NUM*"}, {56, u"LALT"}, {57, u"SPACE"}, {58, u"CAPS"}, {59, u"F1"}, {60, u"F2"}, {61, u"F3"},
    {62, u"F4"}, {63, u"F5"}, {64, u"F6"}, {65, u"F7"}, {66, u"F8"}, {67, u"F9"}, {68, u"F10"},
    {69, u"NUM"}, {70, u"SCROLL"}, {71, u"NUM7"}, {72, u"NUM8"}, {73, u"NUM9"}, {74, u"NUM-"},
    {75, u"NUM4"}, {76, u"NUM5"}, {77, u"NUM6"}, {78, u"NUM+"}, {79, u"NUM1"}, {80, u"NUM2"},
    {81, u"NUM3"}, {82, u"NUM0"}, {83, u"NUM."}, {86, u"OEM102"}, {87, u"F11"}, {88, u"F12"},
    {156, u"NUMENTER"}, {157, u"RCONTROL"}, {181, u"/"}, {183, u"SysReq"}, {184, u"RALT"},
    {197, u"PAUSE"}, {199, u"HOME"}, {200, u"UP"}, {201, u"PGUP"}, {203, u"LEFT"}, {205, u"RIGHT"},
    {207, u"END"}, {208, u"DOWN"}, {209, u"PGDN"}, {210, u"INSERT"}, {211, u"DELETE"},
};
// clang-format on

using Name = std::array<char16_t, kKeyNameLength>;

// Copies at most 11 characters, since the loop stops one short of the array; the zeros left behind
// are the terminator that SameName relies on.
constexpr Name NameOf(const char16_t* text) {
    Name name{};
    for (size_t i = 0; i + 1 < name.size() && text[i]; ++i) name[i] = text[i];
    return name;
}

constexpr std::array<Name, kKeyNameCount> BuildKeyNames() {
    std::array<Name, kKeyNameCount> names{};
    // Evaluated at compile time, so a listed code of 212 or more fails the build instead of
    // writing outside the array.
    for (const auto& k : kNamed) names[size_t(k.code)] = NameOf(k.name);
    return names;
}

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; }

// The narrow name widened byte by byte against a wide name, any case.
bool SameName(const char* narrow, const char16_t* wide) {
    size_t i = 0;
    // The uint8_t step matters where char is signed: byte 0xE9 would otherwise widen to 0xFFE9,
    // not 0x00E9.
    for (; narrow[i] && wide[i]; ++i)
        if (Lower(char16_t(uint8_t(narrow[i]))) != Lower(wide[i])) return false;
    // Both must end together, or F1 would match F10.
    return narrow[i] == 0 && wide[i] == 0;
}

constexpr size_t kMaxNameLength = 63;

}  // namespace

constexpr std::array<Name, kKeyNameCount> KeyNames = BuildKeyNames();
constexpr std::array<Name, kJoyButtonNameCount> JoyButtonNames = {NameOf(u"Button A"), NameOf(u"Button B"),
                                                                  NameOf(u"Button C"), NameOf(u"Button D")};

int KeyNameToCode(const char* name) {
    if (!name || std::strlen(name) > kMaxNameLength) return 0;
    // Starts at 1 because 0 reports no match. The slash is listed under 53 and 181, so it gives
    // 53.
    for (int code = 1; code < kKeyNameCount; ++code)
        if (SameName(name, KeyNames[size_t(code)].data())) return code;
    return 0;
}

int JoyButtonNameToIndex(const char* name) {
    if (!name || std::strlen(name) > kMaxNameLength) return -1;
    for (int i = 0; i < kJoyButtonNameCount; ++i)
        if (SameName(name, JoyButtonNames[size_t(i)].data())) return i;
    return -1;
}

const char16_t* KeyName(int code) {
    if (code < 0 || code >= kKeyNameCount) return u"";
    return KeyNames[size_t(code)].data();
}

std::u16string JoyButtonName(int button) {
    if (button < 0 || button >= kMaxJoyButtonIndex + 1) return u"";
    if (button < kJoyButtonNameCount) return JoyButtonNames[size_t(button)].data();
    // Numbers count from one: index 4 gives Button 5, index 31 Button 32. JoyButtonNameToIndex
    // knows just the lettered names and returns -1 for these.
    std::u16string name = u"Button ";
    for (char c : std::to_string(button + 1)) name += char16_t(c);
    return name;
}
