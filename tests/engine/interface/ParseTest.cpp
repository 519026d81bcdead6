// The menu-definition reader: defaults, every value form, the limits of
// names and values, blocks the reader skips, text files of any size, and
// empty values that must not take the previous line's value.

#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/StringTable.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/Interface.h"
#include "Engine/Interface/KeyNames.h"
#include "tests/engine/graphics/Pictures.h"
#include "tests/engine/interface/InterfaceFixture.h"

namespace {

// Each test gets a fixture object of its own and with it a fresh interface. Most tests feed a
// short menu text to Parse or One and then read the fields of the controls it gave.
class ParseTest : public uitest::InterfaceFixture {
protected:
    void TearDown() override {
        // The text table is not part of the fixture, so entries one test parsed would still be
        // there for the next.
        Texts.Clear();
        InterfaceFixture::TearDown();
    }
    // Reads a text meant to give one control and returns that control. The controls of the call
    // before are deleted first, so a reference from an earlier call must not be used after the
    // next one.
    Control& One(const std::string& text) {
        ui.DeleteControls();
        Parse(ui, text);
        EXPECT_EQ(ui.Count, 1);
        // EXPECT_EQ lets the function go on, and ASSERT_EQ cannot stand in a function that returns
        // a value. An empty picture takes the place of the control that is absent, so the test
        // fails on its checks and not on a null pointer.
        if (ui.Count < 1) {
            Parse(ui, "*PICTURE _empty\n{\n}\n");
        }
        return *ui.Controls[0];
    }
    Interface ui;
};

// The edge cases of the format in one file, read as a designer writes it.
const char* const kEdgeFile =
    "; a comment, then a button\n"
    "*BUTTON _B_First\n"
    "{\n"
    "    *XY 100,50\n"
    "    *ALLIGN rb  \n"
    "    *COLOR_NORMAL ff0000\n"
    "    *COLOR_SELECT 0xff0000\n"
    "    *KEY SPACE\n"
    "    *WIDTH 40\n"
    "    *TEXT two words\tand what follows the tab\n"
    "}\n"
    "*WIDGET _W_NotAKind\n"
    "{\n"
    "    *XY 1, 1\n"
    "}\n"
    "*TEXT _T_Second  \n"
    "{\n"
    "    *OFSXY 0, 40\n"
    "    *ACTIVE 1\n"
    "    *ALLIGN XX\n"
    "    *OUTLINE_COLOR 16777215\n"
    "}\n"
    "*text _T_Third\n"
    "{\n"
    "    *ofsxy 0, 40\n"
    "    *OUTLINE_COLOR 0xFFFFFF\n"
    "}\n";

TEST_F(ParseTest, TheEdgeFileGivesThreeControlsAsWritten) {
    Parse(ui, kEdgeFile);
    ASSERT_EQ(ui.Count, 3);  // the unknown kind took its block with it
    // Indexes follow the order of the blocks in the file. The skipped WIDGET takes no slot, so
    // _T_Second is control 1.
    Control& b = *ui.Controls[0];
    EXPECT_STREQ(b.Name, "_B_First");
    EXPECT_EQ(b.Kind, CONTROL_BUTTON);
    EXPECT_EQ(b.X, 100);
    EXPECT_EQ(b.Y, 50);
    // The value is read without regard to case or to the blanks after it. 4 is what a control has
    // without the keyword.
    EXPECT_EQ(b.Align, 8);
    // Colours of this kind are hexadecimal with or without the 0x, so ff0000 and 0xff0000 are the
    // same value.
    EXPECT_EQ(b.ColorNormal, 0xff0000);
    EXPECT_EQ(b.ColorSelect, 0xff0000);
    EXPECT_EQ(std::u16string(b.Text), u"two words");  // a blank kept, the tab ends it
    EXPECT_EQ(b.HotKey, 0);                           // KEY means nothing to a button

    // static_cast checks nothing at run time. It holds only because the second control comes from
    // a TEXT block.
    auto& t2 = static_cast<TextControl&>(*ui.Controls[1]);
    EXPECT_STREQ(t2.Name, "_T_Second");  // the blanks after the name are not part of it
    EXPECT_EQ(ui.FindControl("_T_Second"), &t2);
    EXPECT_EQ(t2.X, 100);
    // The offset 0, 40 counts from the button at 100, 50. The *XY 1, 1 in the skipped block must
    // not enter the chain, or this control would stand at 1, 41.
    EXPECT_EQ(t2.Y, 90);
    EXPECT_EQ(t2.Align, 4);  // not one of the nine: unchanged
    EXPECT_EQ(t2.Active, 1);
    EXPECT_EQ(t2.Focusable, 0);  // ACTIVE does not make a text focusable
    // OUTLINE_COLOR is read as decimal, unlike COLOR_NORMAL: 16777215 is 0xFFFFFF.
    EXPECT_EQ(t2.OutlineColor, 0xFFFFFF);

    auto& t3 = static_cast<TextControl&>(*ui.Controls[2]);
    EXPECT_EQ(t3.Kind, CONTROL_TEXT);
    EXPECT_EQ(t3.X, 100);
    // The chain goes on from the second control, 90 + 40, and the keywords in small letters count
    // like the others.
    EXPECT_EQ(t3.Y, 130);
    EXPECT_EQ(t3.OutlineColor, 0);  // decimal: "0xFFFFFF" reads as 0

    EXPECT_TRUE(LogHasLine("Interface: 'WIDGET' is no kind of control, the block after it is skipped"));
}

// Each chained position adds to the last one, x as well as y.
TEST_F(ParseTest, ChainedPositionsAddToTheLastOneInBothDirections) {
    // Offsets count from the block just before, not from the first one: 100 + 10 = 110 and 50 + 40
    // = 90, then 110 - 30 = 80 and 90 + 5 = 95.
    Parse(ui,
          "*BUTTON _B_1\n{\n *XY 100, 50\n}\n"
          "*BUTTON _B_2\n{\n *OFSXY 10, 40\n}\n"
          "*BUTTON _B_3\n{\n *OFSXY -30, 5\n}\n");
    ASSERT_EQ(ui.Count, 3);
    EXPECT_EQ(ui.Controls[1]->X, 110);
    EXPECT_EQ(ui.Controls[1]->Y, 90);
    EXPECT_EQ(ui.Controls[2]->X, 80);
    EXPECT_EQ(ui.Controls[2]->Y, 95);
}

// The block after a word that names no kind goes whole, kind keywords
// inside it included; the block after it is read.
TEST_F(ParseTest, AWordThatNamesNoKindSwallowsItsWholeBlock) {
    Parse(ui,
          "*WIDGET _W_Old\n{\n *BUTTON _B_Inside\n *XY 5, 5\n *TEXT inside\n}\n"
          "*BUTTON _B_After\n{\n *COMMAND 4\n}\n");
    // A second control here would mean that the *BUTTON line inside the skipped block had been
    // taken for the start of a control.
    ASSERT_EQ(ui.Count, 1);
    EXPECT_STREQ(ui.Controls[0]->Name, "_B_After");
    EXPECT_EQ(ui.Controls[0]->Command, 4);
    // Still 0, so the *XY 5, 5 of the skipped block did not leak into the next control.
    EXPECT_EQ(ui.Controls[0]->X, 0);
}

// Every block is empty, so what the checks see is what a control holds before any keyword has
// touched it. A new kind needs a row here.
TEST_F(ParseTest, DefaultsDependOnTheKind) {
    struct Case {
        const char* kind;
        int active, aaMode, aaColor, shadow, font;
    } cases[] = {
        {"BUTTON", 1, 0, 0, 2, 1},    {"EDIT", 1, 0, 0, 2, 1},        {"KEY", 1, 0, 0, 2, 1},
        {"LIST", 1, 0, 0, 2, 1},      {"TEXT", 0, 1, 0x244429, 0, 0}, {"PICTURE", 0, 0, 0, 2, 1},
        {"SLIDER", 1, 0, 0, 2, 1},    {"JOY", 1, 0, 0, 2, 1},         {"PASSWORD", 1, 0, 0, 2, 1},
        {"ANIMATION", 0, 0, 0, 2, 1}, {"CHECKBOX", 1, 0, 0, 2, 1},
    };
    for (const Case& k : cases) {
        Control& c = One(std::string("*") + k.kind + " _X\n{\n}\n");
        SCOPED_TRACE(k.kind);
        EXPECT_EQ(c.Kind, ControlKindFromName(k.kind));
        EXPECT_EQ(c.Active, k.active);
        // The two agree only as defaults. ACTIVE in a file changes Active alone, as the text in
        // the edge file shows.
        EXPECT_EQ(c.Focusable, k.active);
        EXPECT_EQ(c.AntialiasMode, k.aaMode);
        EXPECT_EQ(c.AntialiasColor, k.aaColor);
        EXPECT_EQ(c.Shadow, k.shadow);
        EXPECT_EQ(c.Font, k.font);
        EXPECT_EQ(c.ColorNormal, 0xFFFFFF);
        EXPECT_EQ(c.ColorSelect, 0xFFFFFF);
        EXPECT_EQ(c.ColorDisable, 0x808080);
        EXPECT_EQ(c.Terminate, 1);
        EXPECT_EQ(c.Align, 4);
        EXPECT_EQ(c.TextSize, 16);
        EXPECT_STREQ(c.AppearEffect, "None");
        EXPECT_STREQ(c.DisappearEffect, "None");
        // A control starts far off the screen and stays there until its appear sequence moves it
        // to its place.
        EXPECT_EQ(c.AnimX, -1000.0f);
    }
}

TEST_F(ParseTest, EmptyValuesGiveTheKeywordsDefaultNotThePreviousLine) {
    // Each empty keyword follows one whose value it must not take over.
    Control& c =
        One("*BUTTON _B\n{\n"
            " *COMMAND 7\n *TERMINATE\n"
            " *TEXT_SIZE 30\n *HOTKEY\n"
            " *SORT 12\n *SHADOW\n"
            " *FONT 2\n *TEXT_SIZE\n"
            " *ALLIGN LT\n *SORT\n"
            " *TEXT SPACE\n *FONT\n"
            " *TIP tip\n *ACTIVE\n"
            "}\n");
    EXPECT_EQ(c.Command, 7);
    // Had the empty value kept the text of the line before, this would be 7 from COMMAND.
    EXPECT_EQ(c.Terminate, 1);
    EXPECT_EQ(c.HotKey, 0);
    EXPECT_EQ(c.Shadow, 2);
    // TEXT_SIZE was set to 30 earlier in the block. The later empty line puts the default 16 back,
    // so an empty value is a reset and not a line without effect. SORT and FONT go the same way,
    // from 12 to -1 and from 2 to 1.
    EXPECT_EQ(c.TextSize, 16);
    EXPECT_EQ(c.Sort, -1);
    EXPECT_EQ(c.Font, 1);
    EXPECT_EQ(c.Active, 1);
    // LT is 0, and the empty SORT after it leaves it alone.
    EXPECT_EQ(c.Align, 0);
}

// Each part is made longer than its field can hold: a name keeps 63 characters, a text or tip 2047
// and an effect 31. The keyword of 40 letters must do no harm either.
TEST_F(ParseTest, NamesKeywordsAndValuesAreCutToTheirFields) {
    std::string name(80, 'n');
    std::string value(5000, 'v');
    std::string effect(50, 'e');
    Control& c = One("*BUTTON " + name + "\n{\n *TEXT " + value + "\n *TIP " + value + "\n *APPEAR " +
                     effect + ", 0.5\n *" + std::string(40, 'K') + " 3\n}\n");
    EXPECT_EQ(std::string(c.Name), name.substr(0, 63));
    EXPECT_EQ(std::u16string(c.Text).size(), 2047u);
    EXPECT_EQ(std::u16string(c.Tip).size(), 2047u);
    EXPECT_EQ(std::string(c.AppearEffect), effect.substr(0, 31));
    // The delay is still found after the cut. The 19 letters of the effect that did not fit are
    // dropped and not read as the next item.
    EXPECT_FLOAT_EQ(c.AppearDelay, 0.5f);
}

TEST_F(ParseTest, AHundredAndOneBlocksGiveAHundredControls) {
    std::string text;
    // The index runs from 0 to 100, which makes 101 blocks, and each block carries its index as
    // its command so that the kept ones can be told apart.
    for (int i = 0; i < 101; ++i)
        text += "*BUTTON _B_" + std::to_string(i) + "\n{\n *COMMAND " + std::to_string(i) + "\n}\n";
    Parse(ui, text);
    ASSERT_EQ(ui.Count, 100);
    // The last slot holds block 99, so the block too many was dropped and did not overwrite an
    // earlier control.
    EXPECT_EQ(ui.Controls[99]->Command, 99);
    EXPECT_TRUE(LogHasLine("Interface: more than 100 controls, the rest are skipped"));
}

// Each row is one block, a function that reads one number from the control, and the number
// expected. The functions capture nothing, so they convert to plain function pointers. Where two
// fields matter they are folded into one number: *XY -5 7 gives -5 * 100 + 7 = -493, and *XY 12
// gives 1200 because the absent y reads as 0. TTFAA_TOCOLOR zz gives 1000, which is mode 1 with
// colour 0, while COLOR_DISABLE zz leaves the default colour.
TEST_F(ParseTest, ValueForms) {
    struct Case {
        const char* block;
        int (*read)(Control&);
        int expected;
    } cases[] = {
        {"*TEXT _T\n{\n *OUTLINE_COLOR 16777215\n}",
         [](Control& c) { return int(static_cast<TextControl&>(c).OutlineColor); }, 0xFFFFFF},
        {"*BUTTON _B\n{\n *COLOR_DISABLE 0x123abc\n}", [](Control& c) { return int(c.ColorDisable); },
         0x123abc},
        {"*BUTTON _B\n{\n *COLOR_DISABLE zz\n}", [](Control& c) { return int(c.ColorDisable); }, 0x808080},
        {"*BUTTON _B\n{\n *TTFAA_TOCOLOR 102030\n}", [](Control& c) { return int(c.AntialiasColor); },
         0x102030},
        {"*BUTTON _B\n{\n *TTFAA_TOCOLOR zz\n}",
         [](Control& c) { return int(c.AntialiasMode * 1000 + c.AntialiasColor); }, 1000},
        {"*BUTTON _B\n{\n *HOTKEY space\n}", [](Control& c) { return int(c.HotKey); }, 57},
        {"*BUTTON _B\n{\n *HOTKEY Space  \n}", [](Control& c) { return int(c.HotKey); }, 57},
        {"*BUTTON _B\n{\n *HOTKEY NoSuchKey\n}", [](Control& c) { return int(c.HotKey); }, 0},
        {"*BUTTON _B\n{\n *XY -5 7\n}", [](Control& c) { return c.X * 100 + c.Y; }, -493},
        {"*BUTTON _B\n{\n *XY 12\n}", [](Control& c) { return c.X * 100 + c.Y; }, 1200},
        {"*BUTTON _B\n{\n *COMMAND 99999999999999\n}", [](Control& c) { return int(c.Command); }, 2147483647},
        {"*BUTTON _B\n{\n *COMMAND 12abc\n}", [](Control& c) { return int(c.Command); }, 12},
        {"*BUTTON _B\n{\n *FONT 2\n}", [](Control& c) { return int(c.Font); }, 2},
        {"*BUTTON _B\n{\n *FONT 3\n}", [](Control& c) { return int(c.Font); }, 1},
        {"*BUTTON _B\n{\n *FONT -1\n}", [](Control& c) { return int(c.Font); }, 1},
        {"*KEY _K\n{\n *KEY esc\n}", [](Control& c) { return int(static_cast<KeyControl&>(c).KeyCode); }, 1},
        {"*JOY _J\n{\n *JOY 1, button c\n}",
         [](Control& c) {
             // Joystick 1 and button c, which is index 2, fold to 1 * 100 + 2 = 102.
             auto& j = static_cast<JoyControl&>(c);
             return j.JoystickNumber * 100 + j.Button;
         },
         102},
        {"*JOY _J\n{\n *JOY 1 Button D\n}",
         [](Control& c) {
             // A blank parts the two items as well as a comma does, and Button D is index 3, so
             // the sum is 103.
             auto& j = static_cast<JoyControl&>(c);
             return j.JoystickNumber * 100 + j.Button;
         },
         103},
        {"*JOY _J\n{\n *JOY 0, Button E\n}",
         [](Control& c) { return int(static_cast<JoyControl&>(c).Button); }, -1},
        {"*JOY _J\n{\n *JOY 7, Button B\n}",
         [](Control& c) {
             // The joystick number is held to 1 at the top: 7 becomes 1, and with Button B, index
             // 1, the sum is 101.
             auto& j = static_cast<JoyControl&>(c);
             return j.JoystickNumber * 100 + j.Button;
         },
         101},
        {"*JOY _J\n{\n *JOY -3, Button B\n}",
         [](Control& c) {
             // At the bottom it is held to 0, so -3 leaves just the button index, 1.
             auto& j = static_cast<JoyControl&>(c);
             return j.JoystickNumber * 100 + j.Button;
         },
         1},
        {"*SLIDER _S\n{\n *WIDTH 120\n *MAX_POS 11\n}",
         [](Control& c) {
             // 120 * 100 + 11 = 12011: a slider takes WIDTH as well as MAX_POS.
             auto& s = static_cast<SliderControl&>(c);
             return s.Width * 100 + s.MaxPos;
         },
         12011},
        {"*TEXT _T\n{\n *WIDTH 120\n}", [](Control& c) { return int(c.Kind); }, CONTROL_TEXT},
        {"*TEXT _T\n{\n *TEXT_RECT 1, 2, 3\n}",
         [](Control& c) {
             // One digit for each field: the rectangle is on (1), then left 1, top 2, right 3. The
             // fourth number is absent from the file and reads as 0, which gives 11230.
             auto& t = static_cast<TextControl&>(c);
             return t.TextRectOn * 10000 + t.TextRect.left * 1000 + t.TextRect.top * 100 +
                    t.TextRect.right * 10 + t.TextRect.bottom;
         },
         11230},
        {"*EDIT _E\n{\n *STRING_SIZE 12\n}",
         [](Control& c) { return int(static_cast<EditControl&>(c).StringSize); }, 12},
        {"*ANIMATION _A\n{\n *DIR 3\n}",
         [](Control& c) { return int(static_cast<AnimationControl&>(c).Dir); }, 3},
        {"*TEXT _T\n{\n *BLINKING 1\n}",
         [](Control& c) { return int(static_cast<TextControl&>(c).Blinking); }, 1},
    };
    for (const Case& k : cases) {
        // Names the block in the failure message, since all rows share the same check.
        SCOPED_TRACE(k.block);
        Control& c = One(std::string(k.block) + "\n");
        EXPECT_EQ(k.read(c), k.expected);
    }
}

TEST_F(ParseTest, AppearAndDisappearTakeAnEffectAndADelay) {
    Control& c = One("*BUTTON _B\n{\n *APPEAR SlideLX, 0.25\n *DISAPPEAR Drop\n}\n");
    EXPECT_STREQ(c.AppearEffect, "SlideLX");
    EXPECT_FLOAT_EQ(c.AppearDelay, 0.25f);
    EXPECT_STREQ(c.DisappearEffect, "Drop");
    // A delay left out is 0.
    EXPECT_EQ(c.DisappearDelay, 0.0f);
    // Items may be parted by blanks as well as by a comma.
    Control& b = One("*BUTTON _B\n{\n *APPEAR  slideTY   1.5\n}\n");
    // The effect name is stored as it was written. Its letters are not brought to one case here.
    EXPECT_STREQ(b.AppearEffect, "slideTY");
    EXPECT_FLOAT_EQ(b.AppearDelay, 1.5f);
    // Neither infinity nor a number spelt out becomes a delay.
    Control& d = One("*BUTTON _B\n{\n *APPEAR SlideLX, 1e999\n *DISAPPEAR None, nan\n}\n");
    // 1e999 is too large for a double and becomes infinity, which gives no delay at all. A finite
    // number that is too large, such as 1e30, is held to the longest delay instead.
    EXPECT_EQ(d.AppearDelay, 0.0f);
    EXPECT_EQ(d.DisappearDelay, 0.0f);
}

// Its menu takes no input until a control has appeared: the delay before
// that, and the place a drop falls onto frame by frame, are bounded.
TEST_F(ParseTest, DelaysAndPlacesCannotKeepAMenuAppearingForEver) {
    Control& c =
        One("*BUTTON _B\n{\n *APPEAR None, 1e30\n *DISAPPEAR SlideXL, -2\n *XY 20000, -2000000000\n}\n");
    // Both ends are held: 1e30 comes down to 60 and the -2 of DISAPPEAR comes up to 0.
    EXPECT_EQ(c.AppearDelay, 60.0f);
    EXPECT_EQ(c.DisappearDelay, 0.0f);
    // x and y are held separately, each to the nearer end of -1600..1600.
    EXPECT_EQ(c.X, 1600);
    EXPECT_EQ(c.Y, -1600);
    EXPECT_TRUE(LogHasLine("Interface: _B: APPEAR delay 1e+30 is not within 0..60 seconds, 60 used"));
    EXPECT_TRUE(LogHasLine("Interface: _B: place -2000000000 is not within -1600..1600, -1600 used"));
    // The longest delay and the farthest place are kept as written; a chain
    // of offsets goes on from the held place.
    ui.DeleteControls();
    Parse(ui,
          "*BUTTON _B1\n{\n *APPEAR Drop, 60\n *XY -1600, 1590\n}\n"
          "*BUTTON _B2\n{\n *OFSXY 0, 2000000000\n}\n*BUTTON _B3\n{\n *OFSXY 5, -10\n}\n");
    ASSERT_EQ(ui.Count, 3);
    EXPECT_EQ(ui.Controls[0]->AppearDelay, 60.0f);
    EXPECT_EQ(ui.Controls[0]->X, -1600);
    EXPECT_EQ(ui.Controls[1]->Y, 1600);
    EXPECT_EQ(ui.Controls[2]->X, -1595);
    // The second button was held at y 1600, and 1600 - 10 = 1590. Had the chain gone on from the
    // sum before holding, 2000001590, this one would be held to 1600 too.
    EXPECT_EQ(ui.Controls[2]->Y, 1590);
}

TEST_F(ParseTest, AMistypedKeywordIsLoggedAndAnotherKindsKeywordIsNot) {
    Control& c = One("*BUTTON _B_Typo\n{\n *COMAND 3\n *WIDTH 9\n *COMMAND 4\n}\n");
    // The misspelt line with 3 has no effect, and reading goes on to the right one after it.
    EXPECT_EQ(c.Command, 4);
    EXPECT_TRUE(LogHasLine("Interface: _B_Typo: unknown keyword 'COMAND' ignored"));
    // WIDTH is a keyword of other kinds, a slider for one. The reader passes over it without a
    // word, so blocks may carry settings their kind does not use.
    EXPECT_FALSE(LogHasLine("Interface: _B_Typo: unknown keyword 'WIDTH' ignored"));
}

// A misspelt key name leaves its button without a key: the log names the
// file and the line, so the designer finds it.
TEST_F(ParseTest, AHotkeyTheKeyTableLacksIsLoggedWithItsFileAndLine) {
    wmtest::WriteFile("Menu/Exit.ini",
                      "*BUTTON _B_Yes\n{\n    *HOTKEY RETURN\n}\n"
                      "*BUTTON _B_No\n{\n    *COMMAND 2\n    *HOTKEY ESCAPE\n}\n"
                      "*BUTTON _B_Back\n{\n    *HOTKEY esc\n}\n");
    ui.LoadFromFile("Menu\\Exit.ini");
    ASSERT_EQ(ui.Count, 3);
    EXPECT_EQ(ui.Controls[0]->HotKey, 28);
    EXPECT_EQ(ui.Controls[1]->HotKey, 0);
    EXPECT_EQ(ui.Controls[2]->HotKey, 1);
    EXPECT_TRUE(
        LogHasLine("Interface: Menu\\Exit.ini line 8: _B_No: HOTKEY 'ESCAPE' names no key, no hotkey"));
    int hotkeyLines = 0;
    // Each log line that contains the word adds 1. A total of 1 shows that RETURN and esc, which
    // the table knows, were not logged.
    for (const std::string& l : LogLines()) hotkeyLines += l.find("HOTKEY") != std::string::npos;
    EXPECT_EQ(hotkeyLines, 1);
}

TEST_F(ParseTest, FontOutsideTheThreeIsIgnoredAndLogged) {
    // A font is not held to the nearest number as the sizes are. It is a choice among three, so a
    // wrong one leaves the font the control already had.
    One("*BUTTON _B_Font\n{\n *FONT 3\n}\n");
    EXPECT_TRUE(LogHasLine("Interface: _B_Font: FONT 3 is not 0, 1 or 2, ignored"));
}

// The text drawing adds and multiplies these sizes, and the outline costs
// the square of its radius for every letter pixel: a file cannot ask for
// more than the screen shows.
TEST_F(ParseTest, TextSizesShadowsAndOutlinesAreHeldToTheScreen) {
    // Every row states all three fields, so a setting that changed a neighbour would show. Without
    // the keyword a text has size 16, shadow 0 and outline 4. The values just at a limit, such as
    // 200, -800 and 8, are kept, and those past it go to the nearer end with a line in the log.
    struct Case {
        const char* setting;
        int textSize, shadow, outline;
        const char* log;
    } cases[] = {
        {"*TEXT_SIZE 200", 200, 0, 4, nullptr},
        {"*TEXT_SIZE 600", 200, 0, 4, "Interface: _T: TEXT_SIZE 600 is not within 0..200, 200 used"},
        {"*TEXT_SIZE 2147483647", 200, 0, 4,
         "Interface: _T: TEXT_SIZE 2147483647 is not within 0..200, 200 used"},
        {"*TEXT_SIZE -5", 0, 0, 4, "Interface: _T: TEXT_SIZE -5 is not within 0..200, 0 used"},
        {"*SHADOW -800", 16, -800, 4, nullptr},
        {"*SHADOW 2147483647", 16, 800, 4,
         "Interface: _T: SHADOW 2147483647 is not within -800..800, 800 used"},
        {"*OUTLINE 8", 16, 0, 8, nullptr},
        {"*OUTLINE 32", 16, 0, 8, "Interface: _T: OUTLINE 32 is not within 0..8, 8 used"},
        {"*OUTLINE 4000", 16, 0, 8, "Interface: _T: OUTLINE 4000 is not within 0..8, 8 used"},
        {"*OUTLINE -2147483648", 16, 0, 0, "Interface: _T: OUTLINE -2147483648 is not within 0..8, 0 used"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.setting);
        auto& t = static_cast<TextControl&>(
            One(std::string("*TEXT _T\n{\n *TEXT Hello\n *COLOR_NORMAL ff0000\n ") + k.setting + "\n}\n"));
        EXPECT_EQ(t.TextSize, k.textSize);
        EXPECT_EQ(t.Shadow, k.shadow);
        EXPECT_EQ(t.Outline, k.outline);
        // A null log marks a value that is within its range.
        if (k.log) {
            EXPECT_TRUE(LogHasLine(k.log));
        }
    }
}

TEST_F(ParseTest, TextFilesOfAnySizeAreReadOnlyAsFarAsTheyGo) {
    // The bytes are UTF-16 with the low byte first, after the mark FF FE. An odd byte at the end
    // is no character: in the last row AC 20 gives the euro sign and the "!" is dropped. Strings
    // with zero bytes need their length given, or they would end at the first zero. The literal
    // before "A" is split because A would otherwise be read as another hex digit of \xfe.
    struct Case {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"", u""},
        {"\xff", u""},
        {"\xff\xfe", u""},
        {"\xff\xfe"
         "A",
         u""},
        {std::string("\xff\xfeH\0i\0", 6), u"Hi"},
        {std::string("\xff\xfe\xac\x20!", 5), u"\u20ac"},
    };
    for (const Case& k : cases) {
        wmtest::WriteFile("Texts/u.txt", k.bytes);
        // The text "garbage" is set first, so a file without a usable character must empty the
        // field and not leave the old text. The file was written as u.txt, so the name is found
        // without regard to case.
        Control& c = One("*TEXT _T\n{\n *TEXT garbage\n *TEXT_FILE_UNICODE Texts\\U.TXT\n}\n");
        EXPECT_EQ(std::u16string(c.Text), k.text) << k.bytes.size() << " bytes";
    }
    // Longer than the field: cut to 2047 characters.
    std::string big = "\xff\xfe";
    // Each turn adds the two bytes of one character, 3000 characters in all.
    for (int i = 0; i < 3000; ++i) big += std::string("x\0", 2);
    wmtest::WriteFile("Texts/u.txt", big);
    EXPECT_EQ(std::u16string(One("*TEXT _T\n{\n *TEXT_FILE_UNICODE Texts\\u.txt\n}\n").Text).size(), 2047u);

    wmtest::WriteFile("Texts/a.txt", "Caf\xe9");
    // TEXT_FILE reads one byte for each character: E9 becomes U+00E9.
    EXPECT_EQ(std::u16string(One("*TEXT _T\n{\n *TEXT_FILE Texts\\a.txt\n}\n").Text), u"Caf\u00e9");
    // A file that does not exist empties the text as well. The old one is not kept.
    EXPECT_EQ(std::u16string(One("*TEXT _T\n{\n *TEXT old\n *TEXT_FILE Texts\\none.txt\n}\n").Text), u"");
}

TEST_F(ParseTest, TextsComeFromTheTextTableAndListsTakeItems) {
    const std::u16string table = u":>Play=Play the game\r\n:>Switch=On,Off\r\n";
    // The length is in characters, not bytes, as size() gives it for a u16string.
    Texts.Parse(table.c_str(), table.size());
    Control& b = One("*BUTTON _B\n{\n *TEXT_LANG play\n *TIP_LANG Missing\n}\n");
    EXPECT_EQ(std::u16string(b.Text), u"Play the game");
    // A key the table lacks shows up in angle brackets on the screen, so it can be noticed there.
    // The key "play" is found although the table writes it "Play".
    EXPECT_EQ(std::u16string(b.Tip), u"<Missing>");

    // This call deletes the button, so b must not be used from here on.
    auto& l = static_cast<ListControl&>(One("*LIST _L\n{\n *TEXT Low,High\n *TEXT_LANG Switch\n}\n"));
    ASSERT_EQ(l.ItemCount, 4);  // TEXT and TEXT_LANG add up
    EXPECT_EQ(std::u16string(l.Items[3]), u"Off");
    // The commas part the items Low, High, On and Off, and the list shows the first of them as its
    // text.
    EXPECT_EQ(std::u16string(l.Text), u"Low");
}

TEST_F(ParseTest, BlocksThatNeverCloseOrNeverOpen) {
    Parse(ui, "*BUTTON _B_Open\n{\n *XY 5, 6\n *COMMAND 3\n");
    ASSERT_EQ(ui.Count, 1);
    // The end of the text closes the block, and the settings read up to there count.
    EXPECT_EQ(ui.Controls[0]->Command, 3);
    ui.DeleteControls();
    Parse(ui, "*BUTTON _B_Alone\n *COMMAND 3\n");
    ASSERT_EQ(ui.Count, 1);
    EXPECT_EQ(ui.Controls[0]->Command, 0);  // settings belong inside braces
    ui.DeleteControls();
    Parse(ui, "*WIDGET _W\n*BUTTON _B\n");
    // The unknown word has no brace of its own, so the search for its block runs on over the
    // button to the end of the text.
    EXPECT_EQ(ui.Count, 0);
}

TEST_F(ParseTest, TheTextEndsWhereTheCallerSays) {
    const std::string text = "*BUTTON _B_1\n{\n}\n*BUTTON _B_2\n{\n}\n";
    // The end pointer lies in the middle of the string, at the start of the second block, with no
    // zero byte there. The reader has to stop by the pointer alone, or it would find two controls.
    ui.Parse(text.data(), text.data() + text.find("*BUTTON _B_2"));
    ASSERT_EQ(ui.Count, 1);
    EXPECT_STREQ(ui.Controls[0]->Name, "_B_1");
}

TEST_F(ParseTest, FilesLoadThroughTheDataLayer) {
    animtest::WriteBmp("Menu/Pics/b.bmp", 30, 20, [](int, int) { return 0x0000FFu; });
    // The picture is named with other capitals and with backslashes, and still has to be found as
    // Menu/Pics/b.bmp.
    wmtest::WriteFile("Menu/Main.ini", "*BUTTON _B_NewGame\n{\n *NORMAL Menu\\pics\\B.bmp\n *TEXT New\n}\n");
    ui.LoadFromFile("Menu\\main.ini");
    ASSERT_EQ(ui.Count, 1);
    Control& c = *ui.Controls[0];
    EXPECT_EQ(c.ImageNormal.width, 30u);
    // With no size given in the file, the control is as large as its normal picture.
    EXPECT_EQ(c.GetWidth(), 30);
    EXPECT_EQ(c.GetHeight(), 20);
    EXPECT_NE(c.SurfaceNormal, nullptr);  // built by the reader

    // Loading again starts from an empty interface; a missing file leaves it so.
    ui.LoadFromFile("Menu\\Nothing.ini");
    // The one control loaded before is gone, so the interface is emptied even when there is no
    // file to read.
    EXPECT_EQ(ui.Count, 0);
}

}  // namespace
