/*
 * Runs the moving backdrop, the mouse pointer and the message display as processes that own their
 * surfaces or control. The backdrop and the pointer load pictures when constructed and again in
 * OnActivate, drop them in OnDeactivate, and draw through DrawAt, which skips a null surface, so a
 * failed load shows nothing. The message process draws nothing itself: it pushes two helper
 * processes on its control and kills them before deleting it.
 */
#include "menus/MenuProcesses.h"

#include "Engine/Core/Input.h"
#include "Engine/Core/Random.h"
#include "Engine/Graphics/Bitmap.h"
#include "Engine/Graphics/Blit.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/InterfaceEffects.h"
#include "menus/MenuFactory.h"

namespace {

void ReleaseSurface(Surface*& s) {
    if (s) s->Release();
    // The reference clears the caller's own pointer, so a second release, such as the destructor
    // after OnDeactivate, does nothing.
    s = nullptr;
}

// Anchored top-left, clipped to the screen, copied onto the draw target.
void DrawAt(Surface* s, int x, int y, int w, int h, unsigned flags) {
    if (!s || w <= 0 || h <= 0) return;
    RECT src{0, 0, w, h};
    Blit::Anchor(&x, &y, &src, 0);
    if (!Graphics::ClipBlit(&x, &y, &src)) return;
    Graphics::DrawTarget()->BltFast(x, y, s, &src, flags | DDBLTFAST_WAIT);
}

}  // namespace

// ---- background ----

RenderBackground::RenderBackground() {
    Priority = 100;
    SetName("RenderBackground");
    Graphics::LoadSurface("Menu\\Back.jpg", &picture, 0);
    xBound = 2400;
    yBound = 600;
    x = float(RandomDraw(RandomCursor) % 2400);
    y = float(RandomDraw(RandomCursor) % 600);
    xSpeed = 0.5f;
    ySpeed = 0.15f;
    CloseMenu(MenuId::Background);
}

RenderBackground::~RenderBackground() { ReleaseSurface(picture); }

int RenderBackground::OnActivate() {
    ReleaseSurface(picture);
    return Graphics::LoadSurface("Menu\\Back.jpg", &picture, 0) ? 0 : 1;
}

int RenderBackground::OnDeactivate() {
    ReleaseSurface(picture);
    return 0;
}

// The offset bounces between 0 and its bound on each axis. Pinning it to the limit as the speed
// turns keeps an overshoot from turning the speed again next frame, and keeps the offsets from
// going negative, which the remainders in Tiles rely on.
int RenderBackground::Update() {
    x += xSpeed;
    y += ySpeed;
    if (x > float(xBound)) {
        x = float(xBound);
        xSpeed = -xSpeed;
    } else if (x < 0) {
        x = 0;
        xSpeed = -xSpeed;
    }
    if (y > float(yBound)) {
        y = float(yBound);
        ySpeed = -ySpeed;
    } else if (y < 0) {
        y = 0;
        ySpeed = -ySpeed;
    }
    return 1;
}

// For offsets 950, 130 the remainders are 150 and 130, so the pictures go to (-150, -130), (650,
// -130), (650, 470) and (-150, 470), which together cover 800 by 600.
void RenderBackground::Tiles(int ix, int iy, Tile out[4]) {
    const int mx = ix % kPictureWidth, my = iy % kPictureHeight;
    out[0] = {-mx, -my};
    out[1] = {kPictureWidth - mx, -my};
    out[2] = {kPictureWidth - mx, kPictureHeight - my};
    out[3] = {-mx, kPictureHeight - my};
}

void RenderBackground::Render() {
    if (!picture) return;
    Tile tiles[4];
    Tiles(int(x), int(y), tiles);
    for (const Tile& t : tiles)
        DrawAt(picture, t.x, t.y, kPictureWidth, kPictureHeight, DDBLTFAST_NOCOLORKEY);
}

// ---- cursor ----

RenderCursor::RenderCursor() {
    Priority = 0;
    SetName("RenderCursor");
    OnActivate();
}

RenderCursor::~RenderCursor() { ReleasePictures(); }

void RenderCursor::ReleasePictures() {
    ReleaseSurface(normal);
    ReleaseSurface(click);
}

int RenderCursor::OnActivate() {
    ReleasePictures();
    const char* const files[2] = {"Menu\\Mouse.bmp", "Menu\\MouseClick.bmp"};
    Surface** slots[2] = {&normal, &click};
    for (int i = 0; i < 2; ++i) {
        Bitmap picture;
        if (!picture.Load(files[i], 1)) return 1;
        if (!Graphics::SurfaceFromBitmap(&picture, slots[i], 0)) return 1;
        Graphics::SetColorKey(*slots[i], Graphics::RGBTo16(0xFF00FF));
        // The first picture's size serves both, so the click picture is drawn with the normal
        // one's width and height.
        if (i == 0) {
            width = picture.width;
            height = picture.height;
        }
    }
    return 0;
}

int RenderCursor::OnDeactivate() {
    ReleasePictures();
    return 0;
}

int RenderCursor::Update() {
    // Time is taken off before the button is read, so a press starts with the full 0.3 seconds.
    clickTime -= Processes.FrameTime;
    if (Input::MouseDown[0]) clickTime = kClickSeconds;
    return 1;
}

void RenderCursor::Render() {
    DrawAt(Current(), Input::MouseX, Input::MouseY, width, height, DDBLTFAST_SRCCOLORKEY);
}

// ---- message ----

MessageProcess::MessageProcess(Control* shown) : control(shown) {
    Priority = 50;
    SetName("MessageProcess");
    renderHandle = PushProcess(new RenderInterface(control), 0, 120);
    appearHandle = PushProcess(new AppearInterface(control), 0, -1);
}

MessageProcess::~MessageProcess() {
    // Both helpers were given the same raw control pointer, so they must go before the control is
    // deleted.
    if (renderHandle.Id) KillProcess(renderHandle);
    if (appearHandle.Id) KillProcess(appearHandle);
    KillControlProcesses(control);
    delete control;
}
