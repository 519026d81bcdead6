// Capturing keys in the game's own key menu, through the whole engine with
// the players' controls filled in as the game fills them: Escape gives a
// capture up, any other key is stored, and a captured key moves neither the
// highlight nor the pointer.

#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/Input.h"
#include "Engine/Core/Settings.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/ControlMenu.h"
#include "Engine/Interface/Interface.h"
#include "Engine/Interface/MenuRunner.h"
#include "MenuEngineFixture.h"
#include "menus/Menu.h"
#include "menus/MenuFactory.h"
#include "platform/KeyCodes.h"
#include "platform/null/NullPlatform.h"

namespace {

class KeyCaptureTest : public menutest::MenuEngineTest {
protected:
    KeyControl* Key(const char* name) {
        auto* menu = dynamic_cast<Menu*>(Named("RedefineMenu"));
        Interface* ui = menu ? ControlMenu::InterfaceOf(menu->RunnerHandle()) : nullptr;
        return ui ? dynamic_cast<KeyControl*>(ui->FindControl(name)) : nullptr;
    }
    // Opens the key menu and starts a capture on the control.
    KeyControl* Capture(const char* name) {
        OpenMenu(MenuId::RedefineMenu);
        Click("RedefineMenu", name);
        KeyControl* key = Key(name);
        EXPECT_NE(key, nullptr);
        EXPECT_EQ(key ? key->Capturing : -1, 1);
        return key;
    }
    // A key as a hand presses it: held for several frames, then let go.
    void Hold(int dik) {
        nullplat::SetKey(dik, true);
        Frames(6);
        nullplat::SetKey(dik, false);
        Frames(6);
    }
    static std::u16string TextOf(const Control* c) { return c ? c->Text : u"(none)"; }
};

TEST_F(KeyCaptureTest, EscapeGivesTheCaptureUpAndKeepsTheOldKey) {
    KeyControl* jump = Capture("_K_Jump1");
    ASSERT_NE(jump, nullptr);
    ASSERT_EQ(TextOf(jump), u"???");
    Hold(DIK_ESCAPE);
    Frames(30);  // long enough for a pressed Cancel to report
    // Escape went to the capture only: Cancel did not fire, the menu stays.
    EXPECT_TRUE(commands.empty());
    ASSERT_EQ(Menus(), std::vector<std::string>{"RedefineMenu"});
    EXPECT_EQ(jump->Capturing, 0);
    EXPECT_EQ(jump->KeyCode, DIK_UP);
    EXPECT_EQ(TextOf(jump), u"UP");

    // The next capture takes its key as usual, and OK keeps it.
    Click("RedefineMenu", "_K_Jump1");
    ASSERT_EQ(jump->Capturing, 1);
    Hold(DIK_W);
    EXPECT_EQ(jump->KeyCode, DIK_W);
    Click("RedefineMenu", "_B_Ok");
    EXPECT_EQ(Settings.KeyBindings[0][kBindUp], DIK_W);
}

// The controls read a held key's edge; a key taken by a capture must not
// come on as a player's left or right in the frames after it.
TEST_F(KeyCaptureTest, ACapturedKeyMovesNeitherTheHighlightNorThePointer) {
    struct Case {
        int dik;
        const char16_t* name;
    } const cases[] = {
        {DIK_RIGHT, u"RIGHT"},  // player 1's right
        {DIK_LEFT, u"LEFT"},    // player 1's left
        {DIK_A, u"A"},          // player 2's left
        {DIK_D, u"D"},          // player 2's right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        KillAllProcesses();
        ResetSettingsToDefaults();
        KeyControl* jump = Capture("_K_Jump1");
        ASSERT_NE(jump, nullptr);
        const int x = Input::MouseX, y = Input::MouseY;
        Hold(c.dik);
        EXPECT_EQ(jump->KeyCode, c.dik);
        EXPECT_EQ(TextOf(jump), c.name);
        EXPECT_EQ(Input::MouseX, x);
        EXPECT_EQ(Input::MouseY, y);
        EXPECT_EQ(jump->State, 4);  // still the one highlighted
    }
    KillAllProcesses();
}

// Nothing in the key menu keeps one key from two actions: the key is stored
// as pressed, and OK writes both bindings.
TEST_F(KeyCaptureTest, AKeyBoundToAnotherActionIsStoredAsPressed) {
    KeyControl* fire = Capture("_K_Fire1");
    ASSERT_NE(fire, nullptr);
    Hold(DIK_UP);  // player 1's jump
    EXPECT_EQ(fire->KeyCode, DIK_UP);
    Click("RedefineMenu", "_B_Ok");
    EXPECT_EQ(Settings.KeyBindings[0][kBindFire], DIK_UP);
    EXPECT_EQ(Settings.KeyBindings[0][kBindUp], DIK_UP);
}

}  // namespace
