// The control kinds: key and joystick capture, lists, sliders, check boxes,
// blinking texts, password stars, animations and the value exchanges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "Engine/Core/Input.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/ControlMenu.h"
#include "Engine/Interface/KeyNames.h"
#include "platform/KeyCodes.h"
#include "platform/null/NullPlatform.h"
#include "tests/engine/graphics/Pictures.h"
#include "tests/engine/interface/ControlFixture.h"

using namespace ctltest;

namespace {

class ControlKindsTest : public ControlTestBase {
protected:
    // Receives what HandleInput reports. Tests that check for silence set it to a known value
    // first, so that an old report is not taken for a new one.
    int command = 0;
    // A hoverable control at (400, 300) with a 100 x 40 picture.
    static void Place(Control& c) {
        c.Active = 1;
        c.X = 400;
        c.Y = 300;
        // Pictures the test has already given are kept. Blue for normal and green for selected let
        // a single pixel tell which one was drawn.
        if (c.ImageNormal.Empty()) SolidPicture(c.ImageNormal, 100, 40, 0x0000FF);
        if (c.ImageSelect.Empty()) SolidPicture(c.ImageSelect, 100, 40, 0x00FF00);
        // Comes after X and Y are set, because Appear copies them into the animated position.
        Appear(c);
    }
    // Clicks the control with the mouse and runs frames until it has fired.
    void Click(Control& c) {
        Input::MouseX = 400;
        Input::MouseY = 300;
        // A frame with the mouse over the control but no click yet, so that the hover is
        // registered before the press.
        Frame(c, &command);
        Input::MouseClicked[0] = 1;
        // Frame clears the click after one pass, so the control sees a single press. The first
        // loop waits for ClickPending to rise, the second for it to fall; the limits of ten keep a
        // control that does not fire from hanging the test.
        for (int f = 0; f < 10 && !c.ClickPending; ++f) Frame(c, &command);
        for (int f = 0; f < 10 && c.ClickPending; ++f) Frame(c, &command);
    }
    // Returns a std::u16string so that EXPECT_EQ compares the characters.
    static std::u16string TextOf(const Control& c) { return c.Text; }
};

TEST_F(ControlKindsTest, ClickingAnEditFieldReportsNothingAndNeverCloses) {
    for (Control* c : {static_cast<Control*>(new EditControl), static_cast<Control*>(new PasswordControl)}) {
        Place(*c);
        c->Command = 9;
        // Starts at a value other than 0 and other than the control's Command, so the final 0
        // shows that HandleInput cleared it and did not report 9.
        command = 5;
        Input::MouseX = 400;
        Input::MouseY = 300;
        Frame(*c, &command);
        Input::MouseClicked[0] = 1;
        int fired = 0;
        for (int f = 0; f < 10; ++f) fired += Frame(*c, &command) == 0;
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(command, 0);
        EXPECT_EQ(c->ClickPending, 0);
        c->Destroy(1);
    }
}

TEST_F(ControlKindsTest, AKeyFiredWithSpaceCapturesTheNextKeyNotThatSpace) {
    KeyControl key;
    key.SetName("_K_Left1");
    Place(key);
    key.KeyCode = DIK_LEFT;
    key.SetText(u"LEFT");
    Input::MouseX = 400;
    Input::MouseY = 300;
    Frame(key, &command);
    Input::KeysPressed[DIK_SPACE] = 1;  // the select input
    Frame(key, &command);
    // Capturing does not begin in the frame of the key press. By the time it does, Frame has
    // cleared KeysPressed, and the loop stops before another frame can feed the control a key.
    for (int f = 0; f < 10 && !key.Capturing; ++f) Frame(key, &command);
    ASSERT_EQ(key.Capturing, 1);
    EXPECT_EQ(TheMenuRunner.focused, &key);
    EXPECT_EQ(TextOf(key), u"???");
    EXPECT_EQ(key.KeyCode, DIK_LEFT);  // the SPACE that fired it was not taken
    // Waiting: nothing pressed, nothing stored.
    for (int f = 0; f < 3; ++f) Frame(key, &command);
    EXPECT_EQ(key.Capturing, 1);
    // Up is stored and does not also move the focus this frame.
    TheMenuRunner.navigationEnabled = 1;
    Input::KeysPressed[DIK_UP] = 1;
    // The control is called directly, without a menu loop. Its part in holding the focus still is
    // to switch navigationEnabled from 1 to 0, as checked below.
    EXPECT_EQ(Frame(key, &command), 1);
    EXPECT_EQ(key.KeyCode, DIK_UP);
    EXPECT_EQ(TextOf(key), u"UP");
    EXPECT_EQ(key.Capturing, 0);
    EXPECT_EQ(TheMenuRunner.navigationEnabled, 0);
    // PickOff is the last effect asked for, so the picked look is taken back after the key is
    // stored.
    EXPECT_EQ(EffectNames().back(), "PickOff");
}

TEST_F(ControlKindsTest, AKeyLosingTheFocusWhileCapturingShowsItsOldNameAgain) {
    KeyControl key;
    Place(key);
    uint8_t code = DIK_A;
    // The second argument gives the direction: 0 takes the variable's value into the control, 1
    // writes the control's value back to the variable. Taking in a code also refreshes the shown
    // name.
    key.ExchangeByte(&code, 0);
    EXPECT_EQ(TextOf(key), u"A");
    Click(key);
    ASSERT_EQ(key.Capturing, 1);
    TextControl other;
    TheMenuRunner.focused = &other;  // navigation moved on
    // The loss of focus is noticed by the control itself in its next HandleInput, which ends the
    // capture without storing a key.
    Frame(key, &command);
    EXPECT_EQ(key.Capturing, 0);
    EXPECT_EQ(TextOf(key), u"A");
    EXPECT_EQ(key.KeyCode, DIK_A);
    // A code without a name shows an empty text.
    code = 84;
    key.ExchangeByte(&code, 0);
    EXPECT_EQ(TextOf(key), u"");
    // Cleared first, so the 84 read back can only come from the control: a code without a name is
    // still kept.
    code = 0;
    key.ExchangeByte(&code, 1);
    EXPECT_EQ(code, 84);
}

TEST_F(ControlKindsTest, AJoyControlStoresAButtonOfItsClampedJoystick) {
    JoyControl joy;
    joy.SetName("_J_Fire1");
    Place(joy);
    joy.JoystickNumber = 7;  // no such slot: the last one is read
    Click(joy);
    ASSERT_EQ(joy.Capturing, 1);
    // Pressed after the capture has begun, so the button is taken as the new binding.
    // JoystickNumber 7 is clamped to slot 1.
    Input::Joysticks[1].Present = true;
    Input::Joysticks[1].Buttons[6] = 1;
    Frame(joy, &command);
    EXPECT_EQ(joy.Capturing, 0);
    EXPECT_EQ(joy.Button, 6);
    // Stored buttons count from 0, so button 6 is shown as 7. Low numbers are shown as letters: 1
    // is Button B and 2 is Button C.
    EXPECT_EQ(TextOf(joy), u"Button 7");
    EXPECT_EQ(TheMenuRunner.navigationEnabled, 0);
    uint8_t binding = 0;
    joy.ExchangeByte(&binding, 1);
    EXPECT_EQ(binding, 6);
    // Reading a button never leaves the two slots and their 32 buttons.
    for (auto [j, b] : {std::pair{2, 0}, {-1, 0}, {1, 32}, {1, -1}, {1, 255}})
        EXPECT_EQ(Input::GetJoystickButton(j, b), 0) << j << "," << b;
    // Still pressed, because Frame clears key presses and the mouse click but leaves the joystick
    // slots alone.
    EXPECT_EQ(Input::GetJoystickButton(1, 6), 1);
}

// Escape gives a capture up, a joystick's as a key's, with a button pressed
// in the same frame: the old binding stays and shows again.
TEST_F(ControlKindsTest, EscapeGivesAJoystickCaptureUp) {
    JoyControl joy;
    Place(joy);
    uint8_t button = 1;
    joy.ExchangeByte(&button, 0);
    Click(joy);
    ASSERT_EQ(joy.Capturing, 1);
    Input::Joysticks[0].Present = true;
    Input::Joysticks[0].Buttons[3] = 1;
    // Both inputs arrive in one frame, so this fixes their order: Escape is looked at before the
    // button, or binding 3 would have been stored.
    Input::KeysPressed[DIK_ESCAPE] = 1;
    TheMenuRunner.navigationEnabled = 1;
    Frame(joy, &command);
    EXPECT_EQ(joy.Capturing, 0);
    EXPECT_EQ(joy.Button, 1);
    EXPECT_EQ(TextOf(joy), u"Button B");
    // Giving up switches navigation off just as a successful capture does.
    EXPECT_EQ(TheMenuRunner.navigationEnabled, 0);
}

// A button the file could not name is -1: the binding keeps its value.
TEST_F(ControlKindsTest, AJoyExchangeWritesBackOnlyRealButtons) {
    JoyControl joy;
    joy.SetName("_J_Fire2");
    for (int bad : {-1, 32, 255}) {
        joy.Button = bad;
        // A valid value unlike the bad ones; finding it again shows that nothing was written, not
        // even a clamped number.
        uint8_t binding = 3;
        joy.ExchangeByte(&binding, 1);
        EXPECT_EQ(binding, 3) << bad;
    }
    EXPECT_TRUE(LogHasLine("JoyControl '_J_Fire2': button -1 is not 0..31, binding kept"));
    uint8_t set = 2;
    joy.ExchangeByte(&set, 0);
    EXPECT_EQ(joy.Button, 2);
    EXPECT_EQ(TextOf(joy), u"Button C");
}

TEST_F(ControlKindsTest, AListCyclesThroughItsItems) {
    ListControl list;
    Place(list);
    list.SetItems("On,Off");
    // Filling an empty list shows its first item at once, with no selection made.
    EXPECT_EQ(TextOf(list), u"On");
    int v = 1;
    list.ExchangeValue(&v, 0);
    EXPECT_EQ(TextOf(list), u"Off");
    Click(list);
    // The click steps from item 1, the last of two, round to item 0.
    EXPECT_EQ(list.Selected, 0);
    EXPECT_EQ(TextOf(list), u"On");
    EXPECT_EQ(TheMenuRunner.focused, &list);
    Click(list);
    EXPECT_EQ(TextOf(list), u"Off");
    // Out of range changes nothing.
    for (int bad : {5, 2, -1}) {
        // With two items the valid indexes are 0 and 1, so 2 is the first one past the end.
        v = bad;
        list.ExchangeValue(&v, 0);
        EXPECT_EQ(list.Selected, 1);
    }
    // Here v still holds -1 from the loop, so the 1 comes from the control.
    list.ExchangeValue(&v, 1);
    EXPECT_EQ(v, 1);
}

TEST_F(ControlKindsTest, AnEmptyListFiresWithoutTouchingItsItems) {
    ListControl list;
    Place(list);
    list.SetText(u"none");
    Click(list);
    // With ItemCount 0 there is no next item to step to, so both the index and the text set by
    // hand must stay.
    EXPECT_EQ(list.Selected, 0);
    EXPECT_EQ(TextOf(list), u"none");
    EXPECT_EQ(list.ClickPending, 0);
}

TEST_F(ControlKindsTest, ListItemsAreSplitAtCommasAndBounded) {
    ListControl list;
    list.SetItems(",Easy, Hard ,,");
    // Empty pieces between commas are dropped, but the blanks around a word are kept as part of
    // the item.
    ASSERT_EQ(list.ItemCount, 2);
    EXPECT_EQ(std::u16string(list.Items[0]), u"Easy");
    EXPECT_EQ(std::u16string(list.Items[1]), u" Hard ");
    // Later calls add up; at most 10 items of at most 31 characters.
    list.SetItems((std::string(40, 'x') + ",3,4,5,6,7,8,9,10,11,12").c_str());
    // Two items were there and eleven more are offered: the long one and the numbers 3 to 12 would
    // make 13, so 10, 11 and 12 are dropped.
    EXPECT_EQ(list.ItemCount, 10);
    EXPECT_EQ(std::u16string(list.Items[2]), std::u16string(31, u'x'));
    EXPECT_EQ(std::u16string(list.Items[9]), u"9");
    // Adding items leaves the selection and its text as they were.
    EXPECT_EQ(TextOf(list), u"Easy");
}

TEST_F(ControlKindsTest, ASliderFollowsTheMouseAlongItsPath) {
    SliderControl slider;
    slider.Command = 12;
    slider.Width = 100;
    slider.MaxPos = 100;
    slider.Active = 1;
    SolidPicture(slider.ImageTrack, 120, 20, 0x808080);  // path starts 10 in
    slider.X = 400;
    slider.Y = 300;
    Appear(slider);
    // The track is 120 wide and centred on 400, so it starts at 340; half of the 20 pixels it has
    // beyond Width puts the path's start at 350.
    const int pathLeft = 400 - 60 + 10;
    struct Case {
        int mouseX, position;
    } cases[] = {
        {pathLeft + 30, 30}, {pathLeft + 99, 99}, {pathLeft + 105, 99}, {pathLeft - 5, 0}, {pathLeft, 0}};
    Input::MouseY = 300;
    Input::MouseDown[0] = 1;
    for (const Case& c : cases) {
        // Positions run from 0 to MaxPos - 1. A mouse 105 pixels along is past the path but still
        // on the track, and gives 99; one 5 pixels before the start gives 0.
        Input::MouseX = c.mouseX;
        command = 0;
        slider.HandleInput(&command);
        EXPECT_EQ(slider.Position, c.position) << c.mouseX;
        // The command is reported while the button is held, even when the position does not
        // change, as in the last case, where it was 0 already.
        EXPECT_EQ(command, 12);
    }
    // Not held: the position stays, nothing is reported.
    Input::MouseDown[0] = 0;
    Input::MouseX = pathLeft + 50;
    command = 0;
    slider.HandleInput(&command);
    EXPECT_EQ(slider.Position, 0);
    EXPECT_EQ(command, 0);
    int v = -1;
    // Direction 1 writes the position out, and v began at -1 so that the 0 is known to come from
    // the slider.
    slider.ExchangeInt(&v, 1);
    EXPECT_EQ(v, 0);
    // Only the int slot: value and byte exchanges do nothing.
    v = 50;
    slider.ExchangeValue(&v, 0);
    EXPECT_EQ(slider.Position, 0);
}

TEST_F(ControlKindsTest, ASliderWithoutAPathIsInertAndSaysSo) {
    struct Case {
        int width, maxPos;
    } cases[] = {{0, 100}, {100, 1}, {100, 0}, {-3, 50}};
    // A path needs a positive Width and at least two positions. The jog is placed by dividing by
    // MaxPos - 1, which is 0 when MaxPos is 1.
    for (const Case& c : cases) {
        SliderControl slider;
        slider.SetName("_S_Music");
        slider.Width = c.width;
        slider.MaxPos = c.maxPos;
        slider.Active = 1;
        slider.Position = 5;
        SolidPicture(slider.ImageTrack, 120, 20, 0x808080);
        SolidPicture(slider.ImageJog, 9, 9, 0xFFFFFF);
        slider.X = 400;
        slider.Y = 300;
        Appear(slider);
        slider.BuildSurfaces();
        Input::MouseX = 400;
        Input::MouseY = 300;
        Input::MouseDown[0] = 1;
        command = 0;
        // Several frames with the mouse held on the track, so that a message repeated per frame
        // would show up in the count below.
        for (int f = 0; f < 3; ++f) EXPECT_EQ(slider.HandleInput(&command), 1);
        EXPECT_EQ(slider.Position, 5);
        EXPECT_EQ(command, 0);
        slider.Draw();  // draws without dividing by zero
    }
    const auto lines = LogLines();
    // The text names the numbers of the first case alone, so exactly one match means the slider
    // complains once and not in each frame.
    EXPECT_EQ(
        std::count(
            lines.begin(), lines.end(),
            "SliderControl '_S_Music': WIDTH 0 and MAX_POS 100 give no path, the slider takes no input"),
        1);
    EXPECT_TRUE(LogHasLine(
        "SliderControl '_S_Music': WIDTH 100 and MAX_POS 1 give no path, the slider takes no input"));
}

// Widths and positions from files and settings can be anything; the
// arithmetic must not overflow (the sanitizer build checks it).
TEST_F(ControlKindsTest, ASliderTakesExtremeValuesWithoutOverflow) {
    SliderControl slider;
    SolidPicture(slider.ImageTrack, 120, 20, 0x404040);
    SolidPicture(slider.ImageJog, 5, 5, 0xFFFFFF);
    slider.Active = 1;
    slider.X = 400;
    slider.Y = 300;
    Appear(slider);
    slider.BuildSurfaces();
    struct Case {
        // Width times position is the risky product: 2000000000 * 99 is far beyond 32 bits. The
        // last case starts from a position far below 0.
        int width, maxPos, position;
    } cases[] = {{2000000000, 100, 99}, {100, 2000000000, 2000000000}, {2000000000, 2, -2000000000}};
    Input::MouseX = 450;
    Input::MouseY = 300;
    Input::MouseDown[0] = 1;
    for (const Case& c : cases) {
        slider.Width = c.width;
        slider.MaxPos = c.maxPos;
        slider.Position = c.position;
        // Drawing comes first, while the position is still out of range; HandleInput then replaces
        // it with one taken from the mouse.
        slider.Draw();
        slider.HandleInput(&command);
        EXPECT_GE(slider.Position, 0);
        EXPECT_LT(slider.Position, c.maxPos);
    }
}

TEST_F(ControlKindsTest, TheJogIsDrawnAtItsPositionOnTheTrack) {
    SliderControl slider;
    slider.Width = 100;
    // Eleven positions, 0 to 10, put position 5 exactly in the middle of the path.
    slider.MaxPos = 11;
    slider.Position = 5;
    SolidPicture(slider.ImageTrack, 120, 20, 0x404040);
    SolidPicture(slider.ImageJog, 5, 5, 0xFFFFFF);
    slider.X = 400;
    slider.Y = 300;
    Appear(slider);
    slider.BuildSurfaces();
    Graphics::DrawTarget()->ColorFill(nullptr, 0);
    slider.Draw();
    // Track left 340, top 290; the jog's centre at 340 + 100 * 5 / 10 + 10.
    const uint16_t white = Graphics::RGBTo16(0xFFFFFF), grey = Graphics::RGBTo16(0x404040);
    // The 5 x 5 jog centred on (400, 300) covers 398 to 402 across and 298 to 302 down, so 397 and
    // 403 must show the track, and 339 lies one pixel left of it.
    EXPECT_EQ(Pixel(400, 300), white);
    EXPECT_EQ(Pixel(398, 298), white);
    EXPECT_EQ(Pixel(402, 302), white);
    EXPECT_EQ(Pixel(403, 300), grey);
    EXPECT_EQ(Pixel(397, 300), grey);
    EXPECT_EQ(Pixel(339, 300), 0);
}

TEST_F(ControlKindsTest, ACheckboxTogglesAndShowsItsSelectPictureWhileChecked) {
    CheckboxControl box;
    Place(box);
    box.Command = 4;
    box.Terminate = 0;
    box.BuildSurfaces();
    const uint16_t blue = Graphics::RGBTo16(0x0000FF), green = Graphics::RGBTo16(0x00FF00);
    // Clears the target before drawing, so the pixel comes from this drawing and not from the one
    // before. It is read at AnimY, the control's current animated height.
    auto drawn = [&] {
        Graphics::DrawTarget()->ColorFill(nullptr, 0);
        box.Draw();
        return Pixel(400, int(box.AnimY));
    };
    // Hovered but not checked: the normal picture.
    Input::MouseX = 400;
    Input::MouseY = 300;
    Frame(box, &command);
    EXPECT_EQ(box.State, kStateSelect);
    // Hovering sets the select state, yet the picture stays blue: for a check box the picture
    // follows Checked.
    EXPECT_EQ(drawn(), blue);
    Click(box);
    EXPECT_EQ(box.Checked, 1);
    EXPECT_EQ(command, 4);
    EXPECT_EQ(drawn(), green);
    EXPECT_EQ(box.State, kStateSelect);  // restored after drawing
    int v = 0;
    box.ExchangeValue(&v, 1);
    EXPECT_EQ(v, 1);
    v = 0;
    // Taking in 0 unchecks the box without a click, and the picture goes back to the normal one.
    box.ExchangeValue(&v, 0);
    EXPECT_EQ(drawn(), blue);
}

TEST_F(ControlKindsTest, ABlinkingTextShowsItsSelectColourFor501msOfASecond) {
    LoadFont(0);
    TextControl text;
    text.SetText(u"IIII");
    text.TextSize = 24;
    // Without smoothing the letters have exactly the two set colours, which the comparison below
    // relies on; blended edges would match neither.
    text.AntialiasMode = 0;
    text.ColorNormal = 0xFF0000;
    text.ColorSelect = 0x00FF00;
    text.Blinking = 1;
    text.Outline = 0;  // plain letters in their colours
    text.Effect = 0;
    text.Align = 0;
    text.BuildSurfaces();
    ASSERT_NE(text.SurfaceSelect, nullptr);
    text.AnimX = text.AnimY = 0;
    // Sets the clock, draws once and looks for both colours: S for the select colour alone, N for
    // the normal one alone, and a question mark when both or neither appear.
    auto shows = [&](uint32_t ms) {
        nullplat::SetTicks(ms);
        Graphics::DrawTarget()->ColorFill(nullptr, 0);
        text.Draw();
        const Surface* t = Graphics::DrawTarget();
        bool red = false, green = false;
        for (int y = 0; y < text.RenderHeight; ++y)
            for (int x = 0; x < text.RenderWidth; ++x) {
                red |= t->Row(y)[x] == Graphics::RGBTo16(0xFF0000);
                green |= t->Row(y)[x] == Graphics::RGBTo16(0x00FF00);
            }
        return green && !red ? 'S' : (red && !green ? 'N' : '?');
    };
    struct Case {
        uint32_t ms;
        char shown;
    } cases[] = {{0, 'S'}, {500, 'S'}, {501, 'N'}, {999, 'N'}, {1000, 'S'}, {7500, 'S'}, {7501, 'N'}};
    // The phase is the time modulo 1000, and remainders 0 to 500 show the select colour: 7500
    // leaves 500 and shows S, 7501 leaves 501 and shows N.
    for (const Case& c : cases) EXPECT_EQ(shows(c.ms), c.shown) << c.ms;
    text.Blinking = 0;
    // At 200 ms a blinking text would show its select colour, so N proves that the clock is
    // ignored once Blinking is 0.
    EXPECT_EQ(shows(200), 'N');
}

TEST_F(ControlKindsTest, ATextIsSizedToItsLinesAndDrawsNothingWhenEmptied) {
    LoadFont(0);
    TextControl text;
    text.TextSize = 16;
    Fonts[0].SetSize(16);  // measuring uses the font's current size
    text.SetText(u"A\nB");
    int w = 0, h = 0;
    text.MeasureText(&w, &h);
    // A line takes TextSize + 2 pixels, so two lines at size 16 make 36.
    EXPECT_EQ(h, 2 * (16 + 2));
    int w1 = 0;
    text.SetText(u"<0xFF0000>A");
    text.MeasureText(&w1, &h);
    text.SetText(u"A");
    text.MeasureText(&w, &h);
    // The colour tag is not counted as text: the tagged A is as wide as the bare one.
    EXPECT_EQ(w1, w);
    text.BuildSurfaces();
    // Outline 4 and TextSize 16: the measured text plus 6 pixels each way.
    EXPECT_EQ(text.GetWidth(), w + 6);
    EXPECT_EQ(text.GetHeight(), 18 + 6);
    ASSERT_NE(text.SurfaceNormal, nullptr);
    // Emptied, it shows nothing: not the text rendered before.
    char16_t empty[1] = {0};
    // Taking in an empty text also drops the surfaces built earlier, so there is no need to call
    // BuildSurfaces again.
    text.ExchangeText(empty, 1, 0);
    EXPECT_EQ(text.SurfaceNormal, nullptr);
    EXPECT_EQ(text.GetWidth(), 0);
    int v = 0;
    text.SetText(u" -42 points");
    text.ExchangeValue(&v, 1);
    // Leading blanks and the sign are read, and reading stops at the first character that is not
    // part of the number. Text without a number gives 0 and replaces the old value.
    EXPECT_EQ(v, -42);
    text.SetText(u"none");
    text.ExchangeValue(&v, 1);
    EXPECT_EQ(v, 0);
    v = 2026;
    text.ExchangeValue(&v, 0);
    EXPECT_EQ(TextOf(text), u"2026");
}

TEST_F(ControlKindsTest, AnOutlinedTextHidesItsShadowAndShadingDarkensItsStrokes) {
    LoadFont(0);
    const uint16_t yellow = Graphics::RGBTo16(0xFFE46A), blue = Graphics::RGBTo16(0x0000FF),
                   green = Graphics::RGBTo16(0x00FF00);
    // Each call uses a new control with the same green shadow, so the results differ by outline
    // and shading alone. Rows are copied by width, which leaves the padding out.
    auto render = [&](int outline, int effect, uint32_t outlineColour) {
        TextControl text;
        text.SetText(u"Wobble");
        text.TextSize = 32;
        text.ColorNormal = 0xFFE46A;
        text.Shadow = 2;
        text.ShadowColor = 0x00FF00;
        text.Outline = outline;
        text.OutlineColor = int32_t(outlineColour);
        text.Effect = effect;
        text.BuildSurfaces();
        std::vector<uint16_t> px;
        const Surface* s = text.SurfaceNormal;
        for (int y = 0; y < s->Height(); ++y) px.insert(px.end(), s->Row(y), s->Row(y) + s->Width());
        return px;
    };
    auto has = [](const std::vector<uint16_t>& px, uint16_t c) {
        return std::count(px.begin(), px.end(), c) > 0;
    };
    // Outline without shading: outline colour around the letters, no shadow.
    const auto outlined = render(3, 0, 0x0000FF);
    EXPECT_TRUE(has(outlined, blue));
    EXPECT_TRUE(has(outlined, yellow));
    // A shadow was set here too, so the lack of green shows that the outline suppresses it.
    EXPECT_FALSE(has(outlined, green));
    // Shading darkens the upper-right ends of the strokes by 7/10 steps.
    const auto shaded = render(3, 1, 0x0000FF);
    // The expected shade starts from the colour after its trip through 16 bits, not from 0xFFE46A,
    // because the lost low bits change the result. A channel held as 200 becomes 200 * 7 / 10 =
    // 140.
    const int shown = Graphics::Display.PixelToRGB[yellow];  // as the display holds it
    const uint16_t once =
        Graphics::RGBTo16(uint32_t(((shown >> 16) & 0xFF) * 7 / 10) << 16 |
                          uint32_t(((shown >> 8) & 0xFF) * 7 / 10) << 8 | uint32_t((shown & 0xFF) * 7 / 10));
    EXPECT_TRUE(has(shaded, once));
    EXPECT_FALSE(has(outlined, once));
    // An outline colour equal to the text's draws the plain text and shadow.
    const auto plain = render(3, 1, 0xFFE46A);
    EXPECT_TRUE(has(plain, green));
    EXPECT_FALSE(has(plain, blue));
    // Shading was asked for here as well, but without a distinct outline colour it is not applied.
    EXPECT_FALSE(has(plain, once));
}

TEST_F(ControlKindsTest, APasswordShowsStarsAndKeepsItsText) {
    LoadFont(1);
    auto pixels = [](const Control& c) {
        std::vector<uint16_t> px;
        const Surface* s = c.SurfaceNormal;
        for (int y = 0; y < s->Height(); ++y) px.insert(px.end(), s->Row(y), s->Row(y) + s->Width());
        return px;
    };
    PasswordControl pass;
    ButtonControl stars;
    // Both controls get the same font, size and picture, so equal pixels can only mean that they
    // drew the same characters.
    for (Control* c : {static_cast<Control*>(&pass), static_cast<Control*>(&stars)}) {
        c->Font = 1;
        c->TextSize = 16;
        SolidPicture(c->ImageNormal, 100, 24, 0xFF00FF);
    }
    pass.SetText(u"abc");
    pass.BuildSurfaces();
    stars.SetText(u"***");
    stars.BuildSurfaces();
    EXPECT_EQ(pixels(pass), pixels(stars));
    EXPECT_EQ(TextOf(pass), u"abc");
    // While editing the last character is the cursor and stays visible.
    pass.Editing = 1;
    pass.SetText(u"abc_");
    // Built again after the change of text and of Editing, since the picture compared is the one
    // made by BuildSurfaces: abc_ must look like three stars and the cursor.
    pass.BuildSurfaces();
    stars.SetText(u"***_");
    stars.BuildSurfaces();
    EXPECT_EQ(pixels(pass), pixels(stars));
}

TEST_F(ControlKindsTest, AnAnimationControlLoadsItsScriptFromTheExchangedText) {
    // The one picture the script refers to. Its size matches BITMAP_SIZE and gives the width and
    // height expected below.
    animtest::WriteBmp("Anim/cell.bmp", 6, 4, [](int, int) { return 0x00FFFFu; });
    wmtest::WriteFile("Anim/hero.anm",
                      "*PARAMS\n{\n*BITMAP_SIZE 6, 4\n}\n*SURFACE Body\n{\n*SIZE 1, 1\n*FILES cell\n}\n"
                      "*ANIMATION Idle\n{\n*DELAY 100\n*FRAME Body, 0\n}\n");
    auto anim = std::make_unique<AnimationControl>();
    EXPECT_EQ(anim->Active, 0);
    // Three parts split at commas: the script, the directory of its pictures and the name of the
    // animation to play.
    char value[64] = "Anim\\hero.anm, Anim\\, Idle";
    anim->ExchangeTextNarrow(value, sizeof value, 0);
    EXPECT_STREQ(anim->ActionName, "Idle");
    // With Align 0 the animated position is the top left corner, so the 6 x 4 cell covers (10, 20)
    // to (15, 23) and column 16 stays black.
    anim->Align = 0;
    anim->AnimX = 10;
    anim->AnimY = 20;
    Graphics::DrawTarget()->ColorFill(nullptr, 0);
    anim->Draw();
    EXPECT_EQ(anim->GetWidth(), 6);
    EXPECT_EQ(anim->GetHeight(), 4);
    EXPECT_EQ(Pixel(10, 20), Graphics::RGBTo16(0x00FFFF));
    EXPECT_EQ(Pixel(15, 23), Graphics::RGBTo16(0x00FFFF));
    EXPECT_EQ(Pixel(16, 20), 0);
    // Lost and rebuilt with the display.
    anim->OnDeactivate();
    EXPECT_EQ(anim->GetWidth(), 0);
    // The exchanged text is not given again: the control keeps enough to load the animation a
    // second time.
    anim->OnActivate();
    anim->Draw();
    EXPECT_EQ(anim->GetWidth(), 6);
    // Without a directory nothing loads.
    auto bare = std::make_unique<AnimationControl>();
    // The second and third parts are left out; drawing must still work and the width stays 0.
    char noDir[32] = "Anim\\hero.anm";
    bare->ExchangeTextNarrow(noDir, sizeof noDir, 0);
    bare->Draw();
    EXPECT_EQ(bare->GetWidth(), 0);
}

}  // namespace
