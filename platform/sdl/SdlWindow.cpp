// The SDL backend's window and the choice of presenter made with it: a
// streaming texture where a GPU renders, else the window's own surface.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/SdlBackend.h"

namespace sdlback {

bool MakeTexture() {
    Sdl& g = G();
    g.texture = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, g.frameW,
                                  g.frameH);
    return g.texture != nullptr;
}

}  // namespace sdlback

namespace {

using namespace sdlback;

void DropRenderer() {
    Sdl& g = G();
    if (g.texture) SDL_DestroyTexture(g.texture);
    if (g.renderer) SDL_DestroyRenderer(g.renderer);
    g.texture = nullptr;
    g.renderer = nullptr;
}

// Picks the path once, at window creation. A renderer is kept only where it
// runs on a GPU; a software rasteriser would convert and scale the frame a
// second time, slower than doing it once ourselves.
void ChoosePresenter(plat::Presenter asked) {
    Sdl& g = G();
    if (asked == plat::Presenter::Auto) {
        const char* env = std::getenv("WM_PRESENTER");
        if (env && std::strcmp(env, "surface") == 0) asked = plat::Presenter::Surface;
        if (env && std::strcmp(env, "texture") == 0) asked = plat::Presenter::Texture;
    }
    const bool forced = asked != plat::Presenter::Auto;
    std::string why;
    if (asked == plat::Presenter::Surface) {
        why = "asked for";
    } else if (g.dummyVideo && !forced) {
        why = "no display";
    } else if (!forced && !MayHaveGpu()) {
        why = "no GPU device";
    } else if (std::string pn, pg;
               !forced && ProbeAnswer(pn, pg) && (pn.empty() || pn == "software" || IsSoftRasteriser(pg))) {
        why = pn.empty()         ? std::string("no accelerated renderer")
              : pn == "software" ? std::string("the renderer is SDL's software one")
                                 : "the renderer is a software rasteriser (" + pn + ", " + pg + ")";
    } else {
        g.renderer = SDL_CreateRenderer(g.window, -1, forced ? 0 : SDL_RENDERER_ACCELERATED);
        if (!g.renderer && forced) g.renderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE);
        SDL_RendererInfo info{};
        if (!g.renderer || SDL_GetRendererInfo(g.renderer, &info) != 0) {
            why = std::string("no accelerated renderer (") + SDL_GetError() + ")";
            DropRenderer();
        } else {
            std::string name = info.name ? info.name : "?";
            std::string gl = name.rfind("opengl", 0) == 0 ? GlRendererName() : "";
            std::string what = gl.empty() ? name : name + ", " + gl;
            if (!forced && name == "software") {
                why = "the renderer is SDL's software one";
                DropRenderer();
            } else if (!forced && IsSoftRasteriser(gl)) {
                why = "the renderer is a software rasteriser (" + what + ")";
                DropRenderer();
            } else if (!MakeTexture()) {
                why = std::string("no RGB565 texture on ") + what + " (" + SDL_GetError() + ")";
                DropRenderer();
            } else {
                g.path = plat::Presenter::Texture;
                std::snprintf(g.pathInfo, sizeof g.pathInfo, "RGB565 streaming texture on %s%s", what.c_str(),
                              forced ? " (asked for)" : "");
                return;
            }
        }
    }
    // The window's own surface, never a texture behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    g.path = plat::Presenter::Surface;
    std::snprintf(g.pathInfo, sizeof g.pathInfo, "window surface, own converter and scaler (%s)",
                  why.c_str());
}

}  // namespace

namespace plat {

using namespace sdlback;

bool OpenWindow(const WindowDesc& desc) {
    Sdl& g = G();
    if (!g.inited && !Init()) return false;
    if (g.window) return true;
    g.frameW = desc.width;
    g.frameH = desc.height;
    Uint32 flags = SDL_WINDOW_SHOWN;
    int w = desc.width, h = desc.height;
    if (desc.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the desktop's size from the start: without a window
        // manager nobody would resize it, and the letterboxing would be
        // computed for a size the window never got.
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            w = mode.w;
            h = mode.h;
        }
    }
    g.window = SDL_CreateWindow(desc.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!g.window) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return false;
    }
    ChoosePresenter(desc.presenter);
    if (g.path == Presenter::Surface && !SDL_GetWindowSurface(g.window)) {
        std::fprintf(stderr, "SDL_GetWindowSurface: %s\n", SDL_GetError());
        SDL_DestroyWindow(g.window);
        g.window = nullptr;
        g.path = Presenter::Auto;
        return false;
    }
    g.surface = nullptr;
    g.fullUpdate = true;
    g.pace = desc.pacePresents;
    g.lastShown = 0;
    // The cursor starts at 0, 0: the first read moves it to the pointer.
    g.mouseX = g.mouseY = 0;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_DisableScreenSaver();
    SDL_StartTextInput();
    g.vsyncState = -1;
    // The dummy driver never reports focus: the window counts as focused now,
    // so a later repeated focus-gained is no change.
    g.focused = true;
    ClearInput();
    return true;
}

void CloseWindow() {
    Sdl& g = G();
    DropRenderer();
    if (g.window) {
        SDL_StopTextInput();
        SDL_EnableScreenSaver();
        SDL_DestroyWindow(g.window);
    }
    g.window = nullptr;
    g.surface = nullptr;
    g.path = Presenter::Auto;
    g.pathInfo[0] = 0;
}

bool WindowIsOpen() { return G().window != nullptr; }

const char* PresenterInfo() { return G().pathInfo; }
Presenter PresenterInUse() { return G().path; }

}  // namespace plat
