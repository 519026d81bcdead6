// Key and joystick-button names both ways.

#include <gtest/gtest.h>

#include <string>

#include "Engine/Interface/KeyNames.h"

namespace {

// Every row goes through the same call, so the rows show the rules side by side: case does not
// count, as with "sPaCe" and "SPACE" both giving 57, and a word that matches no key gives 0.
TEST(KeyNames, NamesToCodes) {
    // A name of 64 letters, longer than the other names tried here, has to come back as no key.
    const std::string long64(64, 'A');
    struct Case {
        std::string name;
        int code;
    } cases[] = {
        {"sPaCe", 57}, {"SPACE", 57}, {"/", 53},       {"", 84},          {"NoSuchKey", 0},  {long64, 0},
        {"ESC", 1},    {", L", 51},   {"delete", 211}, {"numenter", 156}, {"RCONTROL", 157}, {"RSHIFT", 54},
        {"up", 200},   {"LEFT", 203}, {"Right", 205},  {"DOWN", 208},     {"SysReq", 183},   {"f12", 88},
    };
    // The quotes in the failure message keep a name such as ", L" readable.
    for (const Case& c : cases) EXPECT_EQ(KeyNameToCode(c.name.c_str()), c.code) << '"' << c.name << '"';
    EXPECT_EQ(KeyNameToCode(nullptr), 0);
}

TEST(KeyNames, ButtonNamesToIndexes) {
    struct Case {
        const char* name;
        int index;
    } cases[] = {{"button c", 2},  {"Button A", 0},  {"BUTTON D", 3},
                 {"Button E", -1}, {"Button 5", -1}, {"", -1}};
    // No match is -1 here, not 0 as for keys, because 0 is the index of Button A.
    for (const Case& c : cases) EXPECT_EQ(JoyButtonNameToIndex(c.name), c.index) << c.name;
}

TEST(KeyNames, CodesAndButtonsToNames) {
    EXPECT_EQ(std::u16string(KeyName(51)), u", L");
    EXPECT_EQ(std::u16string(KeyName(181)), u"/");
    EXPECT_EQ(std::u16string(KeyName(230)), u"");
    EXPECT_EQ(std::u16string(KeyName(84)), u"");
    EXPECT_EQ(std::u16string(KeyName(-1)), u"");
    EXPECT_EQ(std::u16string(KeyName(100000)), u"");
    // Every named code reads back as itself unless an earlier code has the
    // same name.
    for (int code = 1; code < kKeyNameCount; ++code) {
        // A code without a name has nothing to read back.
        if (KeyNames[size_t(code)][0] == 0) continue;
        std::string narrow;
        for (const char16_t* p = KeyNames[size_t(code)].data(); *p; ++p) narrow += char(*p);
        const int back = KeyNameToCode(narrow.c_str());
        // Codes 53 and 181 are both called "/", and the lookup gives the first, 53. Another name
        // used twice in the table would fail here.
        EXPECT_TRUE(back == code || (code == 181 && back == 53)) << code;
    }
    // Buttons past the four named ones are numbered from 1 like a pad's.
    EXPECT_EQ(JoyButtonName(0), u"Button A");
    EXPECT_EQ(JoyButtonName(3), u"Button D");
    // The number shown is the index plus one, so index 4 reads "Button 5". These names work one
    // way only: JoyButtonNameToIndex gives -1 for "Button 5".
    EXPECT_EQ(JoyButtonName(4), u"Button 5");
    EXPECT_EQ(JoyButtonName(31), u"Button 32");
    EXPECT_EQ(JoyButtonName(32), u"");
    EXPECT_EQ(JoyButtonName(-1), u"");
    EXPECT_EQ(JoyButtonName(255), u"");
}

}  // namespace
