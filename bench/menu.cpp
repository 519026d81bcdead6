// A menu frame and a tooltip rebuild, against SDL's software renderer
// drawing the same frame in the same run:
//  - ours: the runner's frame over 40 buttons (each control's input, the
//    processes' update), the 800 x 600 background, the 40 controls drawn
//    by their renderers with the magenta key, and a 32 x 32 cursor;
//  - SDL: the same background, 40 control pictures and cursor as textures
//    (keyed on magenta) through SDL_RenderCopy on a software renderer over
//    an RGB565 surface, flushed each frame;
//  - the tooltip: a new tooltip's text rendered (font 1 at size 20,
//    anti-aliased) with its processes, and then taken down.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Process.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/Interface.h"
#include "Engine/Interface/MenuRunner.h"
#include "Engine/Interface/Tooltip.h"
#include "platform/null/NullPlatform.h"

namespace {

// Buttons of 150 x 40 on steps of 195 and 55 leave gaps of 45 and 15 pixels, so no two overlap.
constexpr int kW = 800, kH = 600, kControls = 40, kBw = 150, kBh = 40;

// Where control i lies: four columns of ten.
int ControlX(int i) { return 20 + (i % 4) * 195; }
// The last control, 39, lies at 605, 535 and ends at 755, 575, inside the 800 x 600 screen. More
// rows or larger steps could push it off.
int ControlY(int i) { return 40 + (i / 4) * 55; }

// Each channel stays within its byte: red 40 to 159, green 30 to 119, blue 60 to 123. Nothing
// carries into the next channel, and no pixel comes out magenta.
uint32_t BackgroundRGB(int x, int y) {
    return uint32_t(40 + x * 120 / kW) << 16 | uint32_t(30 + y * 90 / kH) << 8 |
           uint32_t(60 + ((x ^ y) & 63));
}
// A framed button with a magenta notch in each corner.
uint32_t ButtonRGB(int i, int x, int y) {
    // The notch is tested before the frame, which would otherwise claim the same corner pixels.
    if ((x < 4 || x >= kBw - 4) && (y < 4 || y >= kBh - 4)) return 0xFF00FF;
    if (x < 2 || y < 2 || x >= kBw - 2 || y >= kBh - 2) return 0xE0C080;
    // i reaches 59, for the select picture of button 39, giving a red of 0x30 + 177 = 225, still
    // one byte. Button 39 at 10, 10 is 0xA53068.
    return uint32_t(0x30 + i * 3) << 16 | 0x3060 | uint32_t(y * 4);
}
// The upper left triangle is visible and the rest is key. Each step in x takes 4 from all three
// channels, down to 131 at x 31, so no channel borrows from another.
uint32_t CursorRGB(int x, int y) {
    return x + y < 32 && x >= 0 && y >= 0 ? 0xFFFFFF - uint32_t(x * 0x40404) : 0xFF00FF;
}

// f returns 0xRRGGBB, and the bytes are stored blue, green, red, then an opaque alpha.
template <typename F>
void Paint(Bitmap& b, int w, int h, F f) {
    b.Create(uint32_t(w), uint32_t(h), 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = f(x, y);
            uint8_t* p = &b.pixels[size_t(y * w + x) * 4];
            p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16), p[3] = 255;
        }
}

struct Ours {
    Surface* background = nullptr;
    Surface* cursor = nullptr;
    Interface* ui = nullptr;
    ProcessHandle runner;

    Ours() {
        LogSetMirror(false);
        nullplat::Reset(1000);
        // Set before Graphics::Init and before any picture becomes a surface, so that the frame is
        // 565 like SDL's.
        Graphics::Display.b555 = 0;
        Graphics::Init(kW, kH, 0, 0);
        Input::Init(1);
        ProcessManagerReset();
        Bitmap bg, cur;
        Paint(bg, kW, kH, BackgroundRGB);
        Paint(cur, 32, 32, CursorRGB);
        Graphics::SurfaceFromBitmap(&bg, &background, 0);
        Graphics::SurfaceFromBitmap(&cur, &cursor, 0);
        Graphics::SetColorKey(cursor, Graphics::RGBTo16(0xFF00FF));
        ui = new Interface;
        for (int i = 0; i < kControls; ++i) {
            Control* c = CreateControl(CONTROL_BUTTON);
            Paint(c->ImageNormal, kBw, kBh, [i](int x, int y) { return ButtonRGB(i, x, y); });
            // Adding 20 to i raises red by 60, which tells the select picture from the normal one.
            Paint(c->ImageSelect, kBw, kBh, [i](int x, int y) { return ButtonRGB(i + 20, x, y); });
            c->X = ControlX(i);
            c->Y = ControlY(i);
            c->Align = 0;
            c->Active = 1;
            c->Command = i + 1;
            snprintf(c->AppearEffect, sizeof c->AppearEffect, "None");
            // Both pictures must be painted by now, as the control's surfaces are built here.
            c->BuildSurfaces();
            ui->Controls[ui->Count++] = c;
        }
        runner = PushProcess(new ControlMenu(ui), 0);
        // Ten frames run before any timing, which keeps the menu's first frames out of the
        // figures.
        for (int i = 0; i < 10; ++i) Frame();
    }
    // The processes go first, while the display and its surfaces still exist; Graphics is released
    // last.
    ~Ours() {
        ProcessManagerReset();
        SafeRelease(background);
        SafeRelease(cursor);
        Input::Release();
        Graphics::Release();
    }
    // The order makes the picture: the opaque background wipes the previous frame, so no clear is
    // needed, then the processes draw the controls, and the cursor goes on top. It covers 410 to
    // 441 by 300 to 331, so its lower part reaches over button 22, which starts at 410, 315.
    void Frame() {
        UpdateProcesses();
        Surface* target = Graphics::DrawTarget();
        RECT all{0, 0, kW, kH};
        target->BltFast(0, 0, background, &all, DDBLTFAST_NOCOLORKEY);
        RenderProcesses();
        RECT c{0, 0, 32, 32};
        int x = 410, y = 300;
        if (Graphics::ClipBlit(&x, &y, &c)) target->BltFast(x, y, cursor, &c, DDBLTFAST_SRCCOLORKEY);
    }
};

void BM_OursMenuFrame(benchmark::State& state) {
    Ours ours;
    // The last button and the cursor must be on the frame being timed.
    ours.Frame();
    // The probe at 615, 545 is inside the last button's frame and expects the normal picture's
    // colour, so a missing or selected button stops the case. The second probe is the cursor's own
    // pixel 1, 1.
    const int x = ControlX(kControls - 1) + 10, y = ControlY(kControls - 1) + 10;
    if (Graphics::DrawTarget()->Row(y)[x] != Graphics::RGBTo16(ButtonRGB(kControls - 1, 10, 10)) ||
        Graphics::DrawTarget()->Row(301)[411] != Graphics::RGBTo16(CursorRGB(1, 1))) {
        state.SkipWithError("the frame does not show the controls");
        return;
    }
    for (auto _ : state) {
        ours.Frame();
        benchmark::DoNotOptimize(Graphics::DrawTarget()->Row(300)[410]);
    }
}

// f takes arg first, so ButtonRGB fits as it is, with the button number as arg. The other painters
// are wrapped in lambdas that drop it.
SDL_Surface* Rgb565(int w, int h, uint32_t (*f)(int, int, int), int arg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = f(arg, x, y);
            // The top 5, 6 and 5 bits of red, green and blue are kept: 0xE0C080 becomes 0xE610,
            // and magenta becomes 0xF81F, the value SDL_MapRGB gives for the key.
            reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
                uint16_t(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
        }
    return s;
}

void BM_SdlMenuFrame(benchmark::State& state) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    if (!r) {
        state.SkipWithError("SDL_CreateSoftwareRenderer failed");
        return;
    }
    // Takes over the surface and frees it once the texture holds the pixels. The key must be set
    // before the texture is made, because SDL turns it into transparency at that point.
    auto texture = [&](SDL_Surface* s, bool keyed) {
        if (keyed) SDL_SetColorKey(s, SDL_TRUE, SDL_MapRGB(s->format, 255, 0, 255));
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        SDL_FreeSurface(s);
        return t;
    };
    SDL_Texture* bg = texture(Rgb565(
                                  kW, kH, [](int, int x, int y) { return BackgroundRGB(x, y); }, 0),
                              false);
    SDL_Texture* cursor = texture(Rgb565(
                                      32, 32, [](int, int x, int y) { return CursorRGB(x, y); }, 0),
                                  true);
    std::vector<SDL_Texture*> buttons;
    for (int i = 0; i < kControls; ++i) buttons.push_back(texture(Rgb565(kBw, kBh, ButtonRGB, i), true));
    for (auto _ : state) {
        SDL_RenderCopy(r, bg, nullptr, nullptr);
        for (int i = 0; i < kControls; ++i) {
            SDL_Rect d{ControlX(i), ControlY(i), kBw, kBh};
            SDL_RenderCopy(r, buttons[size_t(i)], nullptr, &d);
        }
        SDL_Rect c{410, 300, 32, 32};
        SDL_RenderCopy(r, cursor, nullptr, &c);
        // SDL may queue the copies; the flush makes the drawing happen inside the timed iteration.
        SDL_RenderFlush(r);
        benchmark::DoNotOptimize(static_cast<uint16_t*>(target->pixels)[300 * kW + 410]);
    }
    // Textures belong to the renderer and go before it, and the surface it draws into goes last.
    for (SDL_Texture* t : buttons) SDL_DestroyTexture(t);
    SDL_DestroyTexture(bg);
    SDL_DestroyTexture(cursor);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

void BM_OursTooltipRebuild(benchmark::State& state) {
    Ours ours;  // the display and a running menu beside it
    // The run directory is set first because the font's path is relative to the game's data.
    if (!benchmain::UseRunDirectory() || !Fonts[1].Load("fonts\\font1.ttf")) {
        state.SkipWithError("the game's font 1 does not load (build the data first)");
        return;
    }
    const char16_t* texts[2] = {u"Start a new game in the castle",
                                u"Change the keys and the joystick buttons"};
    int n = 0;
    for (auto _ : state) {
        // The low bit of n alternates the two texts, so no tooltip repeats the one before it.
        // Building and deleting are both timed.
        auto* tip = new ShowTooltipProcess(texts[n++ & 1]);
        benchmark::DoNotOptimize(tip->TipControl->SurfaceNormal);
        delete tip;
    }
    Fonts[1].Free();
}

}  // namespace

BENCHMARK(BM_OursMenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlMenuFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursTooltipRebuild)->Unit(benchmark::kMicrosecond);

WM_BENCH_MAIN()
