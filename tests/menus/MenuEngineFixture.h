#pragma once
// The whole engine over the scripted backend with the game's own menu files
// and episode from the pack, and the helpers that drive it as a player does:
// frames, keys, clicks on a menu's controls, and what runs.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Screen.h"
#include "Engine/Core/Settings.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/MenuRunner.h"
#include "Engine/Shell/App.h"
#include "Engine/Shell/Hooks.h"
#include "Engine/Sound/FXSystem.h"
#include "menus/Menu.h"
#include "menus/MenuFactory.h"
#include "menus/MenuHooks.h"
#include "menus/MenuProcesses.h"
#include "platform/KeyCodes.h"
#include "platform/null/NullPlatform.h"
#include "play/Controls.h"
#include "play/Game.h"
#include "play/GameScreen.h"
#include "play/MenuSlots.h"
#include "play/PlayHooks.h"
#include "play/ReplayScript.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "tests/support/PlayReset.h"
#include "tests/support/TestSupport.h"
#include "world/Level.h"
#include "world/WorldHooks.h"

namespace menutest {

class MenuEngineTest : public wmtest::TempDirTest {
protected:
    // What a fixture adds: more hooks after the menus', work before the
    // engine starts, work before it is released.
    virtual void RegisterMoreHooks() {}
    virtual void BeforeEngineInit() {}
    virtual void BeforeRelease() {}

    void SetUp() override {
        TempDirTest::SetUp();
        nullplat::Reset(0);
        GameClock::Start();
        FrameTimerReset();
        ResetSettingsToDefaults();
        Settings.Fullscreen = 0;
        Settings.Limit60Fps = 0;
        Settings.SoundEnable = 1;
        Hooks = ShellHooks();
        PlayMenus = PlayMenuSlots();
        ClearMenuRegistry();
        RegisterWorldHooks();
        RegisterPlayHooks();
        RegisterMenuHooks();
        RegisterMoreHooks();
        playtest::ResetPlayState();
        Shell.QuitRequested = 0;
        ClearParticles();
        RandomSeed(7);
        DataSources.Clear();
        ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
        plat::Init();
        plat::WindowDesc desc;
        plat::OpenWindow(desc);
        AppActivate(1);
        BeforeEngineInit();
        ASSERT_EQ(EngineInit(0), 1);
    }
    void TearDown() override {
        BeforeRelease();
        replay::EndRun();  // the engine shut down as a run ends
        DataSources.Clear();
        Hooks = ShellHooks();
        PlayMenus = PlayMenuSlots();
        ClearMenuRegistry();
        Shell.QuitRequested = 0;
        TempDirTest::TearDown();
    }

    // One frame of the shell. A menu on the stack list reads its command in
    // the frame after its runner wrote it, so every command written is kept.
    void Frame() {
        nullplat::AdvanceTicks(16);
        FrameStep();
        for (int i = 0; i < Processes.StackProcessCount; ++i)
            if (auto* menu = dynamic_cast<Menu*>(Processes.StackProcesses[i]); menu && menu->CommandSlot())
                commands.push_back(std::string(menu->Name) + " " + std::to_string(menu->CommandSlot()));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void PressKey(int dik) {
        nullplat::SetKey(dik, true);
        Frame();
        nullplat::SetKey(dik, false);
        Frames(2);
    }

    static Process* Named(const char* name) {
        for (int i = 0; i < Processes.StackProcessCount; ++i)
            if (!std::strcmp(Processes.StackProcesses[i]->Name, name)) return Processes.StackProcesses[i];
        for (int i = 0; i < Processes.ActiveProcessCount; ++i)
            if (!std::strcmp(Processes.ActiveProcesses[i]->Name, name)) return Processes.ActiveProcesses[i];
        return nullptr;
    }
    static int CountNamed(const char* name) {
        int n = 0;
        for (int i = 0; i < Processes.StackProcessCount; ++i)
            n += !std::strcmp(Processes.StackProcesses[i]->Name, name);
        for (int i = 0; i < Processes.ActiveProcessCount; ++i)
            n += !std::strcmp(Processes.ActiveProcesses[i]->Name, name);
        return n;
    }
    // The menus standing on either list, bottom first.
    static std::vector<std::string> Menus() {
        std::vector<std::string> names;
        for (int i = 0; i < Processes.StackProcessCount; ++i)
            if (dynamic_cast<Menu*>(Processes.StackProcesses[i]))
                names.push_back(Processes.StackProcesses[i]->Name);
        for (int i = 0; i < Processes.ActiveProcessCount; ++i)
            if (dynamic_cast<Menu*>(Processes.ActiveProcesses[i]))
                names.push_back(Processes.ActiveProcesses[i]->Name);
        return names;
    }
    // Waits until the named menu runs and its controls take input.
    void WaitFor(const char* name) {
        for (int i = 0; i < 200; ++i) {
            auto* menu = dynamic_cast<Menu*>(Named(name));
            auto* runner = menu ? dynamic_cast<ControlMenu*>(FindProcess(menu->RunnerHandle())) : nullptr;
            if (runner && runner->MenuState == 1) return;
            Frame();
        }
        ADD_FAILURE() << name << " never came";
    }
    // Moves the mouse onto the control of the named menu and clicks it.
    void Click(const char* menuName, const char* control) {
        WaitFor(menuName);
        auto* menu = dynamic_cast<Menu*>(Named(menuName));
        ASSERT_NE(menu, nullptr) << menuName;
        Interface* ui = ControlMenu::InterfaceOf(menu->RunnerHandle());
        ASSERT_NE(ui, nullptr);
        Control* c = ui->FindControl(control);
        ASSERT_NE(c, nullptr) << control;
        ASSERT_TRUE(c->Shown) << control;
        nullplat::SetMouse(c->X - Input::MouseX, c->Y - Input::MouseY, false, false, false);
        Frames(3);
        nullplat::SetMouse(0, 0, true, false, false);
        Frame();
        nullplat::SetMouse(0, 0, false, false, false);
        Frames(30);
    }

    std::vector<std::string> commands;
};

}  // namespace menutest
