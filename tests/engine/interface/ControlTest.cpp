// The control base class: hover, click and hotkey handling frame by frame,
// the layout rectangle for every anchor, the text printed on the pictures,
// the value exchange and the drawing at the animated point.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/TextEntry.h"
#include "platform/KeyCodes.h"
#include "platform/null/NullPlatform.h"
#include "tests/engine/interface/ControlFixture.h"

using namespace ctltest;

namespace {

class ControlTest : public ControlTestBase {
protected:
    void SetUp() override {
        ControlTestBase::SetUp();
        button.SetName("_B_Test");
        button.Active = 1;
        button.Command = 7;
        button.X = 400;
        button.Y = 300;
        SolidPicture(button.ImageNormal, 100, 40, 0x0000FF);
        SolidPicture(button.ImageSelect, 100, 40, 0x00FF00);
        Appear(button);
    }
    ButtonControl button;
    int command = 0;
    static void MouseAt(int x, int y) {
        Input::MouseX = x;
        Input::MouseY = y;
    }
};

TEST_F(ControlTest, HoveringStartsOnePickOnAndLeavingOnePickOff) {
    MouseAt(400, 300);
    for (int f = 0; f < 20; ++f) EXPECT_EQ(Frame(button, &command), 1);
    EXPECT_EQ(button.State, kStateSelect);
    MouseAt(10, 10);
    for (int f = 0; f < 20; ++f) EXPECT_EQ(Frame(button, &command), 1);
    EXPECT_EQ(button.State, kStateNormal);
    EXPECT_EQ(EffectNames(), (std::vector<std::string>{"PickOn", "PickOff"}));
    EXPECT_EQ(command, 0);
}

// The command is reported once, on the first frame after the click effect
// has ended, and only that frame returns 0; clicks meanwhile start nothing.
TEST_F(ControlTest, AClickReportsOnceWhenItsEffectHasEnded) {
    struct Case {
        int effectFrames;
        int terminate;
    } cases[] = {{1, 1}, {3, 1}, {6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effectFrames);
        ProcessManagerReset();
        g_effects.clear();
        g_effectFrames = c.effectFrames;
        button.Terminate = c.terminate;
        button.State = kStateNormal;
        button.ClickPending = 0;
        command = 0;
        MouseAt(400, 300);
        Frame(button, &command);  // hover
        Input::MouseClicked[0] = 1;
        Frame(button, &command);  // the click
        ProcessHandle click = button.EffectHandle;
        int firedAt = -1, fired = 0;
        for (int f = 0; f < 30; ++f) {
            Input::MouseClicked[0] = 1;  // clicking on: starts nothing new
            const bool running = FindProcess(click) != nullptr;
            if (Frame(button, &command) == 0) {
                ++fired;
                firedAt = f;
                EXPECT_FALSE(running);
            }
            if (fired) break;
        }
        EXPECT_EQ(fired, 1);
        // The fake lives effectFrames updates; the first update came in the
        // click's own frame.
        EXPECT_EQ(firedAt, c.effectFrames - 1);
        EXPECT_EQ(command, 7);
        std::vector<std::string> expected = {"PickOn", "ClickOn"};
        if (!c.terminate) expected.push_back("PickOff");
        EXPECT_EQ(EffectNames(), expected);
    }
}

TEST_F(ControlTest, TheHotkeyFiresAnywhereButNotWhenInactiveOrWhileTyping) {
    button.HotKey = DIK_N;
    MouseAt(5, 5);
    struct Case {
        int active, editors, fires;
    } cases[] = {{1, 0, 1}, {0, 0, 0}, {1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active * 10 + c.editors);
        ProcessManagerReset();
        g_effects.clear();
        button.Active = c.active;
        button.ClickPending = 0;
        TheTextEntry.editors = c.editors;
        command = 0;
        Input::KeysPressed[DIK_N] = 1;
        int fired = 0;
        for (int f = 0; f < 10; ++f) fired += Frame(button, &command) == 0;
        EXPECT_EQ(fired, c.fires);
        EXPECT_EQ(command, c.fires ? 7 : 0);
        EXPECT_EQ(button.State, kStateNormal);
        if (!c.fires) {
            EXPECT_TRUE(g_effects.empty());
        }
    }
    TheTextEntry.editors = 0;
}

// Not shown yet, inactive, or out of input (appearing, disappearing): the
// mouse and the select input do nothing at all.
TEST_F(ControlTest, AControlOutOfInputNeverReacts) {
    struct Case {
        int shown, active, inputEnabled;
    } cases[] = {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown * 100 + c.active * 10 + c.inputEnabled);
        g_effects.clear();
        button.Shown = c.shown;
        button.Active = c.active;
        button.InputEnabled = c.inputEnabled;
        command = 0;
        MouseAt(400, 300);
        for (int f = 0; f < 5; ++f) {
            Input::MouseClicked[0] = 1;
            EXPECT_EQ(Frame(button, &command), 1);
        }
        EXPECT_TRUE(g_effects.empty());
        EXPECT_EQ(button.State, kStateNormal);
        EXPECT_EQ(command, 0);
    }
}

// With the game's own effect processes linked, a click takes five frames,
// 0.2 seconds and one frame before it is reported.
TEST_F(ControlTest, WithTheRealClickEffectTheCommandFollowsItsTiming) {
    ControlEffectStarter = StartInterfaceEffect;
    g_frameMs = 30;
    button.State = kStateSelect;  // already hovered
    MouseAt(400, 300);
    Input::MouseClicked[0] = 1;
    UpdateProcesses();  // the first pass only starts the frame timer
    Frame(button, &command);
    if (button.EffectHandle.Id == 0) GTEST_SKIP() << "the effect processes are not linked";
    int frames = 0;
    while (Frame(button, &command) == 1 && frames < 100) ++frames;
    // 30 ms frames: 5 waiting, 7 to pass 0.2 s, then the effect's own end
    // (in the same pass or the next) and the report.
    EXPECT_GE(frames, 5 + 7);
    EXPECT_LE(frames, 5 + 7 + 1);
    EXPECT_EQ(command, 7);
}

TEST_F(ControlTest, TheMouseHitsTheLayoutRectangleOfEveryAnchor) {
    // 31 x 21: odd sizes, halves rounded toward zero.
    button.ImageNormal.Free();
    SolidPicture(button.ImageNormal, 31, 21, 0x0000FF);
    button.X = 100;
    button.Y = 200;
    button.AnimX = button.AnimY = -1000;  // the drawn point does not count
    const int lefts[3] = {100, 100 - 15, 100 - 31};
    const int tops[3] = {200, 200 - 10, 200 - 21};
    for (int align = 0; align < 9; ++align) {
        SCOPED_TRACE(align);
        button.Align = align;
        const int l = lefts[align % 3], t = tops[align / 3];
        struct P {
            int x, y, in;
        } points[] = {{l, t, 1},      {l + 30, t + 20, 1}, {l + 31, t, 0},
                      {l, t + 21, 0}, {l - 1, t, 0},       {l, t - 1, 0}};
        for (const P& p : points) {
            MouseAt(p.x, p.y);
            EXPECT_EQ(button.IsMouseOver(), p.in) << p.x << "," << p.y;
        }
        button.MoveMouseOnto();
        EXPECT_EQ(Input::MouseX, l + 31 - 15);
        EXPECT_EQ(Input::MouseY, t + 21 - 15);
    }
}

TEST_F(ControlTest, AStateWithoutItsPictureCannotBeHovered) {
    button.State = kStateDisable;
    EXPECT_EQ(button.GetWidth(), 0);
    MouseAt(400, 300);
    EXPECT_EQ(button.IsMouseOver(), 0);
    Frame(button, &command);
    EXPECT_EQ(button.State, kStateDisable);
    EXPECT_TRUE(g_effects.empty());
}

TEST_F(ControlTest, TheTextIsPrintedNoLargerThanThePicture) {
    LoadFont(1);
    button.Font = 1;
    button.ImageNormal.Free();
    SolidPicture(button.ImageNormal, 120, 20, 0xFF00FF);
    button.ImageSelect.Free();
    button.SetText(u"Mg");
    auto render = [&](int size) {
        button.TextSize = size;
        button.BuildSurfaces();
        const Surface* s = button.SurfaceNormal;
        std::vector<uint16_t> px;
        for (int y = 0; y < s->Height(); ++y) px.insert(px.end(), s->Row(y), s->Row(y) + s->Width());
        return px;
    };
    const auto at40 = render(40), at20 = render(20), at12 = render(12);
    EXPECT_EQ(at40, at20);
    EXPECT_NE(at20, at12);
    // Something was printed: not every pixel is the key.
    const uint16_t key = Graphics::RGBTo16(0xFF00FF);
    EXPECT_TRUE(std::any_of(at20.begin(), at20.end(), [&](uint16_t p) { return p != key; }));
}

// The columns of a surface where something other than the picture's colour
// was printed; {-1, -1} when nothing was.
std::pair<int, int> PrintedColumns(const Surface* s, uint16_t picture) {
    int first = -1, last = -1;
    for (int y = 0; y < s->Height(); ++y)
        for (int x = 0; x < s->Width(); ++x)
            if (s->Row(y)[x] != picture) {
                if (first < 0 || x < first) first = x;
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(ControlTest, TheTextStaysInsideTheButtonShrunkOrCutAtItsRoundedEnds) {
    LoadFont(0);
    button.Font = 0;
    button.ImageNormal.Free();
    button.ImageSelect.Free();
    SolidPicture(button.ImageNormal, 160, 40, 0x202060);
    const uint16_t picture = Graphics::RGBTo16(0x202060);
    // A quarter of the height stays clear at each end: columns 10..149.
    struct Case {
        const char16_t* text;
        int shadow;
    };
    const Case cases[] = {
        {u"OK", 0},
        {u"Back to the main menu at once", 0},
        {u"Back to the main menu at once", 2},
        {u"A text that no size of the font can ever fit inside this button", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        button.SetText(c.text);
        button.TextSize = 22;
        button.Shadow = c.shadow;
        button.BuildSurfaces();
        ASSERT_NE(button.SurfaceNormal, nullptr);
        const auto [first, last] = PrintedColumns(button.SurfaceNormal, picture);
        ASSERT_GE(first, 0) << "nothing printed";
        EXPECT_GE(first, 10);
        EXPECT_LE(last, 149);
    }
    // A text that fits keeps its size and its place in the middle.
    button.Shadow = 0;
    button.SetText(u"OK");
    button.BuildSurfaces();
    const auto narrow = PrintedColumns(button.SurfaceNormal, picture);
    ::Font& font = Fonts[0];
    font.SetSize(22);
    const int width = ::Font::TextWidthW(&font, u"%s", u"OK");
    EXPECT_NEAR(narrow.second - narrow.first + 1, width, 2);
    EXPECT_NEAR((narrow.first + narrow.second) / 2, 80, 2);
}

// A field being typed into that outgrows its picture keeps its end in view,
// the cursor and the last letters typed; once typed, it shows its start.
TEST_F(ControlTest, ATooLongEntryShowsItsEndWhileTypedAndItsStartAfter) {
    LoadFont(0);
    EditControl edit;
    edit.Font = 0;
    edit.TextSize = 22;
    SolidPicture(edit.ImageNormal, 160, 40, 0x202060);
    // The same long tail behind two different starts.
    const std::u16string tail = u"the same long tail of the comment being typed_";
    auto render = [&](const std::u16string& text, int editing) {
        edit.Editing = editing;
        edit.SetText(text.c_str());
        edit.BuildSurfaces();
        const Surface* s = edit.SurfaceNormal;
        std::vector<uint16_t> px;
        for (int y = 0; y < s->Height(); ++y) px.insert(px.end(), s->Row(y), s->Row(y) + s->Width());
        return px;
    };
    EXPECT_TRUE(render(u"Hello there, " + tail, 1) == render(u"Goodbye now, " + tail, 1));
    EXPECT_TRUE(render(u"Hello there, " + tail, 0) != render(u"Goodbye now, " + tail, 0));
    // The end itself still tells two entries apart while they are typed.
    EXPECT_TRUE(render(tail + u"ab_", 1) != render(tail + u"xy_", 1));
    edit.Editing = 0;
}

TEST_F(ControlTest, NarrowExchangeIsCutToTheCallersField) {
    std::u16string longText(100, u'x');
    button.SetText(longText.c_str());
    char field[48];
    std::memset(field, '#', sizeof field);
    button.ExchangeTextNarrow(field, 32, 1);
    EXPECT_EQ(std::strlen(field), 31u);
    EXPECT_EQ(field[32], '#');  // nothing written past the capacity
    // Setting from a field: the control takes the text.
    char name[32] = "Player One";
    button.ExchangeTextNarrow(name, sizeof name, 0);
    EXPECT_EQ(std::u16string(button.Text), u"Player One");
    EXPECT_STREQ(name, "Player One");
    // A kind without a text slot leaves the caller's text as it was.
    PictureControl picture;
    picture.SetText(u"ignored");
    char other[16] = "keep";
    picture.ExchangeTextNarrow(other, sizeof other, 1);
    EXPECT_STREQ(other, "keep");
}

TEST_F(ControlTest, ANameIsKeptToSixtyThreeCharacters) {
    const std::string name63(63, 'n'), name80(80, 'n');
    button.SetName(name63.c_str());
    EXPECT_EQ(std::string(button.Name), name63);
    button.SetName(name80.c_str());
    EXPECT_EQ(std::string(button.Name), name63);
}

TEST_F(ControlTest, DrawsTheStateSurfaceAtTheAnimatedPointKeyedAndClipped) {
    button.ImageNormal.Free();
    SolidPicture(button.ImageNormal, 10, 10, 0x0000FF);
    // A magenta hole in the middle lets the background through.
    uint8_t* p = button.ImageNormal.pixels + (5 * 10 + 5) * 4;
    p[0] = 0xFF, p[1] = 0x00, p[2] = 0xFF;
    button.BuildSurfaces();
    Graphics::DrawTarget()->ColorFill(nullptr, Graphics::RGBTo16(0x101010));
    button.Align = 0;
    button.AnimX = 50.7f;
    button.AnimY = -3.0f;
    button.Draw();
    const uint16_t blue = Graphics::RGBTo16(0x0000FF), bg = Graphics::RGBTo16(0x101010);
    EXPECT_EQ(Pixel(50, 0), blue);
    EXPECT_EQ(Pixel(59, 6), blue);
    EXPECT_EQ(Pixel(49, 0), bg);
    EXPECT_EQ(Pixel(60, 0), bg);
    EXPECT_EQ(Pixel(50, 7), bg);
    EXPECT_EQ(Pixel(55, 2), bg);  // the keyed pixel (5, 5) at y 5 - 3
    // An unknown state draws nothing.
    Graphics::DrawTarget()->ColorFill(nullptr, bg);
    button.State = 3;
    button.Draw();
    EXPECT_EQ(Pixel(50, 0), bg);
}

TEST_F(ControlTest, AnInactiveControlShowsItsDisablePictureWhereItHasOne) {
    const uint32_t normal = 0x0000FF, select = 0x00FF00, disable = 0x808080;
    struct Case {
        int active;
        bool disablePicture;
        int state;
        uint32_t shown;
    };
    const Case cases[] = {
        {1, true, kStateNormal, normal},  {1, true, kStateSelect, select},  {0, true, kStateNormal, disable},
        {0, true, kStateSelect, disable}, {0, false, kStateNormal, normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "active " << c.active << " disable picture " << c.disablePicture
                                          << " state " << c.state);
        button.ImageDisable.Free();
        if (c.disablePicture) SolidPicture(button.ImageDisable, 100, 40, disable);
        button.BuildSurfaces();
        button.Active = c.active;
        button.State = c.state;
        Graphics::DrawTarget()->ColorFill(nullptr, 0);
        button.Draw();
        EXPECT_EQ(Pixel(400, 300), Graphics::RGBTo16(c.shown));
    }
}

TEST_F(ControlTest, TheKindTableMakesEveryKind) {
    for (int k = 0; k < kControlKindCount; ++k) {
        Control* c = CreateControl(k);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Kind, k);
        EXPECT_EQ(ControlKindFromName(ControlKindNames[k]), k);
        EXPECT_EQ(c->AnimX, -1000.0f);
        EXPECT_EQ(c->Align, 4);
        EXPECT_EQ(c->Sort, -1);
        c->Destroy(1);
    }
    EXPECT_EQ(CreateControl(11), nullptr);
    EXPECT_EQ(CreateControl(-1), nullptr);
    EXPECT_EQ(ControlKindFromName("checkBox"), CONTROL_CHECKBOX);
    EXPECT_EQ(ControlKindFromName("SPINNER"), -1);
}

}  // namespace
