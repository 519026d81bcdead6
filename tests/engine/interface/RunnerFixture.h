#pragma once
// Menus built in code and run by their runner over the null backend: keys,
// typed characters and the mouse are scripted frame by frame, and frames
// are presented (and written as BMP files when WM_FRAME_DUMP names a
// directory, to be looked at).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/Screen.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Interface/ControlMenu.h"
#include "Engine/Interface/MenuRunner.h"
#include "Engine/Interface/TextEntry.h"
#include "Engine/Interface/Tooltip.h"
#include "platform/KeyCodes.h"
#include "tests/engine/interface/InterfaceFixture.h"
#include "tests/engine/interface/UiArt.h"

namespace runtest {

class RunnerFixture : public uitest::InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        TheTextEntry = {};
        TheMenuRunner = {};
        MenuGame = MenuGameSlots{};
        CurrentTooltip = nullptr;
    }
    void TearDown() override {
        ProcessManagerReset();
        MenuGame = MenuGameSlots{};
        for (auto& f : Fonts) f.Free();
        InterfaceFixture::TearDown();
    }

    static void LoadFont(int index) { uitest::LoadFont(index); }

    // A button of w x h in one colour (another when selected), anchored at
    // its top-left, that appears at once.
    static Control* Button(Interface& ui, const char* name, int x, int y, int32_t command, int w = 100,
                           int h = 40) {
        Control* c = CreateControl(CONTROL_BUTTON);
        Solid(c->ImageNormal, w, h, 0x2040C0);
        Solid(c->ImageSelect, w, h, 0x40C040);
        return Add(ui, c, name, x, y, command);
    }
    static Control* Add(Interface& ui, Control* c, const char* name, int x, int y, int32_t command) {
        c->SetName(name);
        c->X = x;
        c->Y = y;
        c->Align = 0;
        c->Active = 1;
        c->Command = command;
        c->TextSize = 16;
        snprintf(c->AppearEffect, sizeof c->AppearEffect, "None");
        snprintf(c->DisappearEffect, sizeof c->DisappearEffect, "None");
        c->BuildSurfaces();
        ui.Controls[ui.Count++] = c;
        return c;
    }
    static void Solid(Bitmap& b, int w, int h, uint32_t rgb) { uitest::SolidPicture(b, w, h, rgb); }

    // One frame as the shell runs it: the waiting events (typed characters),
    // the input, the processes, a cleared back buffer drawn and presented.
    void Step(uint32_t ms = 20) {
        plat::Event e;
        while (plat::PollEvent(e))
            if (e.type == plat::EventType::Char) Screen::SendChar(e.ch, 0);
        PresentedFrame(ms);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // A key pressed in one frame and let go in the next.
    void Tap(int dik) {
        nullplat::SetKey(dik, true);
        Step();
        nullplat::SetKey(dik, false);
        Step();
    }

    // The last presented frame as a 24-bit BMP in $WM_FRAME_DUMP, if set.
    static void Dump(const char* name) {
        const char* dir = std::getenv("WM_FRAME_DUMP");
        if (!dir || !*dir) return;
        const auto& px = nullplat::LastFrame();
        const int w = nullplat::LastFrameWidth(), h = nullplat::LastFrameHeight();
        if (px.empty() || w <= 0 || h <= 0) return;
        const std::string path = std::string(dir) + "/" + name + ".bmp";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return;
        const uint32_t row = uint32_t(w) * 3, size = 54 + row * uint32_t(h);
        uint8_t head[54] = {'B', 'M'};
        auto put32 = [&](int at, uint32_t v) {
            for (int i = 0; i < 4; ++i) head[at + i] = uint8_t(v >> (8 * i));
        };
        put32(2, size);
        put32(10, 54);
        put32(14, 40);
        put32(18, uint32_t(w));
        put32(22, uint32_t(h));
        head[26] = 1;
        head[28] = 24;
        std::fwrite(head, 1, 54, f);
        std::vector<uint8_t> line(row);
        for (int y = h - 1; y >= 0; --y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t rgb =
                    uint32_t(Graphics::Display.PixelToRGB[px[size_t(y) * size_t(w) + size_t(x)]]);
                line[size_t(x) * 3 + 0] = uint8_t(rgb);
                line[size_t(x) * 3 + 1] = uint8_t(rgb >> 8);
                line[size_t(x) * 3 + 2] = uint8_t(rgb >> 16);
            }
            std::fwrite(line.data(), 1, row, f);
        }
        std::fclose(f);
    }
};

}  // namespace runtest
