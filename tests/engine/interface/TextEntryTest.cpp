// Typing into edit and password fields through a running menu: characters
// come from the platform's text input, keys only end, delete and click.

#include "tests/engine/interface/RunnerFixture.h"

namespace {

using runtest::RunnerFixture;

class TextEntryTest : public RunnerFixture {
protected:
    void SetUp() override {
        RunnerFixture::SetUp();
        MenuSounds();
        LoadFont(0);
        ui = new Interface;
        edit = static_cast<EditControl*>(Add(*ui, Field(CONTROL_EDIT), "_E_Name", 100, 100, 7));
        edit->SetText(u"Old name");
        edit->BuildSurfaces();
        menu = PushProcess(new ControlMenu(ui), 0);
        MouseTo(5, 5);
        Steps(5);
    }
    static void MenuSounds() {
        InterfaceFixture::MenuSounds({"Slide", "PickOn", "PickOff", "Click", "Keypressed"}, 64);
    }
    Control* Field(int kind) {
        Control* c = CreateControl(kind);
        Solid(c->ImageNormal, 200, 30, 0x202060);
        Solid(c->ImageSelect, 200, 30, 0x206020);
        return c;
    }
    // Clicks the field and waits until its entry runs.
    void StartEditing(Control* c) {
        const RECT r = c->LayoutRect();
        MouseTo(r.left + 10, r.top + 10, true);
        Step();
        MouseTo(r.left + 10, r.top + 10, false);
        for (int i = 0; i < 40 && !TheTextEntry.editors; ++i) {
            Step();
            EXPECT_EQ(ControlMenu::CommandOf(menu), 0);  // the click reports nothing
        }
        ASSERT_EQ(TheTextEntry.editors, 1);
        Step();
    }
    // Keys that go down together in one frame with the characters they type.
    void Type(std::initializer_list<int> keys, const std::string& chars) {
        for (int k : keys) nullplat::SetKey(k, true);
        for (char ch : chars) nullplat::PushChar(uint8_t(ch));
        Step();
        for (int k : keys) nullplat::SetKey(k, false);
        Step();
    }
    std::u16string Shown() const { return edit->Text; }

    Interface* ui = nullptr;
    EditControl* edit = nullptr;
    ProcessHandle menu;
};

TEST_F(TextEntryTest, AnEntryStartsEmptyAndAppendsExactlyTheTypedCharacters) {
    StartEditing(edit);
    EXPECT_EQ(Shown(), u"_");
    EXPECT_EQ(TheMenuRunner.focused, edit);
    Type({DIK_A}, "a");
    Type({DIK_LSHIFT, DIK_B}, "B");  // the character message carries the shift
    EXPECT_EQ(Shown(), u"aB_");
    // Keys without a character of their own add nothing.
    Type({DIK_RIGHT}, "");
    Type({DIK_F1}, "");
    Type({DIK_LSHIFT}, "");
    EXPECT_EQ(Shown(), u"aB_");
    // Two keys in one frame: their two characters, once each.
    Type({DIK_C, DIK_D}, "cd");
    EXPECT_EQ(Shown(), u"aBcd_");
    // ISO-8859-1 letters stay what they are; control characters never get in.
    Type({DIK_E}, "\xE9");
    Type({DIK_TAB}, "\t");
    Type({DIK_ESCAPE}, "\x1B");
    Type({DIK_Z}, std::string("\r\n\x7F\x85", 4));
    EXPECT_EQ(Shown(), u"aBcd\u00E9_");
    Dump("textentry_typing");
    EXPECT_EQ(edit->EditBuffer, "aBcd\xE9");
}

TEST_F(TextEntryTest, ReturnOrKeypadEnterEndsTheEntryAndTheFieldReportsItsCommandWithTheText) {
    for (int enter : {DIK_RETURN, DIK_NUMPADENTER}) {
        SCOPED_TRACE(enter);
        StartEditing(edit);
        Type({DIK_H}, "h");
        Type({DIK_I}, "i");
        nullplat::SetKey(enter, true);
        nullplat::PushChar('\r');
        Step();
        nullplat::SetKey(enter, false);
        EXPECT_EQ(TheTextEntry.editors, 0);
        Step();  // the field sees its entry has ended
        EXPECT_EQ(ControlMenu::CommandOf(menu), 7);
        EXPECT_EQ(Shown(), u"hi");
        EXPECT_EQ(TheMenuRunner.focused, nullptr);
        Step();
        EXPECT_EQ(ControlMenu::CommandOf(menu), 0);
        ASSERT_NE(FindProcess(menu), nullptr);  // an edit field never closes its menu
        EXPECT_EQ(ControlMenu::InterfaceOf(menu)->Controls[0], edit);
        Steps(10);  // the field settles before the next click
    }
}

TEST_F(TextEntryTest, KeysInTheFrameOfReturnCountBeforeItEnds) {
    StartEditing(edit);
    Type({DIK_A}, "a");
    Type({DIK_B}, "b");
    // BACK has a lower code than RETURN: it is handled first. The character
    // typed in that frame came before RETURN too.
    nullplat::SetKey(DIK_BACK, true);
    nullplat::SetKey(DIK_RETURN, true);
    nullplat::PushChar('\b');
    nullplat::PushChar('c');
    nullplat::PushChar('\r');
    Step();
    nullplat::SetKey(DIK_BACK, false);
    nullplat::SetKey(DIK_RETURN, false);
    EXPECT_EQ(TheTextEntry.editors, 0);
    Step();
    EXPECT_EQ(Shown(), u"ac");
    EXPECT_EQ(ControlMenu::CommandOf(menu), 7);
}

TEST_F(TextEntryTest, TheLongestTextAndBack) {
    TheTextEntry.maxLength = 3;
    StartEditing(edit);
    Type({DIK_1, DIK_2, DIK_3, DIK_4, DIK_5}, "12345");
    EXPECT_EQ(Shown(), u"123_");
    const int before = Plays("Menu.Keypressed");
    Type({DIK_BACK}, "\b");
    EXPECT_EQ(Shown(), u"12_");
    Type({DIK_BACK}, "\b");
    Type({DIK_BACK}, "\b");
    Type({DIK_BACK}, "\b");  // on an empty entry: nothing, but the key still sounds
    EXPECT_EQ(Shown(), u"_");
    EXPECT_EQ(Plays("Menu.Keypressed") - before, 4);
}

TEST_F(TextEntryTest, AStringSizeSetsTheLongestAndStaysForAFieldWithout) {
    struct Case {
        int32_t size;
        int32_t expect;
    };
    // Each starts after the one before; 0 keeps what the last set.
    const Case cases[] = {{8, 8}, {0, 8}, {100, kEditLongest}, {0, kEditLongest}, {-4, 1}, {5, 5}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.size);
        edit->StringSize = k.size;
        edit->SetEditing(1);
        EXPECT_EQ(TheTextEntry.maxLength, k.expect);
        edit->SetEditing(0);
    }
    edit->StringSize = 0;
    TheTextEntry.maxLength = 200;  // whatever it says, an entry holds at most 62
    StartEditing(edit);
    Type({DIK_A}, std::string(63, 'x'));
    EXPECT_EQ(edit->EditBuffer.size(), size_t(kEditLongest));
}

TEST_F(TextEntryTest, HotkeysDoNotFireWhileAnEntryRuns) {
    KillProcess(menu);  // a menu with a field and a button with a hotkey
    ui = new Interface;
    edit = static_cast<EditControl*>(Add(*ui, Field(CONTROL_EDIT), "_E_Name", 100, 100, 7));
    Control* ok = Button(*ui, "_B_Ok", 400, 400, 9);
    ok->HotKey = DIK_O;
    ok->Terminate = 0;
    menu = PushProcess(new ControlMenu(ui), 0);
    MouseTo(5, 5);
    Steps(5);
    StartEditing(edit);
    Type({DIK_O}, "o");
    for (int i = 0; i < 40; ++i) {
        Step();
        ASSERT_EQ(ControlMenu::CommandOf(menu), 0);
    }
    EXPECT_EQ(ok->ClickPending, 0);
    EXPECT_EQ(Shown(), u"o_");
    // Once typing has ended the hotkey works again.
    Type({DIK_RETURN}, "\r");
    Steps(2);
    nullplat::SetKey(DIK_O, true);
    Step();
    nullplat::SetKey(DIK_O, false);
    int32_t seen = 0;
    for (int i = 0; i < 40 && !seen; ++i) {
        Step();
        seen = ControlMenu::CommandOf(menu);
    }
    EXPECT_EQ(seen, 9);
}

TEST_F(TextEntryTest, APasswordShowsStarsAndTheCursor) {
    auto* pass = static_cast<PasswordControl*>(Field(CONTROL_PASSWORD));
    auto* stars = Field(CONTROL_BUTTON);
    for (Control* c : {static_cast<Control*>(pass), stars}) {
        c->TextSize = 16;
        c->ColorNormal = 0xFFFFFF;
    }
    auto pixels = [](Surface* s) {
        std::vector<uint16_t> out;
        for (int y = 0; y < s->Height(); ++y) out.insert(out.end(), s->Row(y), s->Row(y) + s->Width());
        return out;
    };
    pass->SetText(u"abc");
    pass->BuildSurfaces();
    stars->SetText(u"***");
    stars->BuildSurfaces();
    ASSERT_NE(pass->SurfaceNormal, nullptr);
    EXPECT_EQ(pixels(pass->SurfaceNormal), pixels(stars->SurfaceNormal));
    EXPECT_EQ(std::u16string(pass->Text), u"abc");  // kept, never shown

    pass->Editing = 1;
    pass->SetText(u"abc_");
    pass->BuildSurfaces();
    stars->SetText(u"***_");
    stars->BuildSurfaces();
    EXPECT_EQ(pixels(pass->SurfaceNormal), pixels(stars->SurfaceNormal));
    delete pass;
    delete stars;
}

TEST_F(TextEntryTest, AFieldDeletedWhileEditedTakesItsEntryWithIt) {
    StartEditing(edit);
    Type({DIK_A}, "a");
    KillProcess(menu);  // the interface and the field go
    EXPECT_EQ(TheTextEntry.editors, 0);
    EXPECT_EQ(TheMenuRunner.focused, nullptr);
    Type({DIK_B}, "b");  // nothing left to write into (sanitizer build)
}

}  // namespace
