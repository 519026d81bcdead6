/*
 * Draws animation cells and sprite frames onto a surface, and loads the sprites it draws. Both
 * drawing paths get a sheet and a cell rectangle, shift the position by an anchor, clip to the
 * screen and then blit with the colour key; animation cells can also wrap around horizontally and
 * be blended. The sprite functions share the global SpriteSheets table: LoadSprite fills a slot
 * and returns its number, DrawSpriteFrame takes that number, and ReleaseSprites makes all numbers
 * handed out so far invalid.
 */
#include "Engine/Graphics/Blit.h"

#include <cstdio>
#include <cstring>

#include "Engine/Core/Log.h"
#include "Engine/Graphics/Graphics.h"

SpriteSheetTable SpriteSheets;

namespace Blit {

// The anchor counts through a 3 x 3 grid, left to right and then down. Anchor 7 is column 1, row
// 2, so a 32 x 48 cell moves 16 left and 48 up. Values above 8 leave the position alone.
void Anchor(int* x, int* y, const RECT* rect, unsigned anchor) {
    if (!x || !y || !rect || anchor > 8) return;
    const int w = rect->right - rect->left, h = rect->bottom - rect->top;
    const int col = int(anchor % 3), row = int(anchor / 3);
    *x -= col == 1 ? w / 2 : (col == 2 ? w : 0);
    *y -= row == 1 ? h / 2 : (row == 2 ? h : 0);
}

int WrapClip(int x, int y, const RECT& rect, int outX[3], int outY[3], RECT outRect[3]) {
    const int sw = int(Graphics::Display.nWidth);
    // On a 640 wide display, x = 620 is tried at 620, 1260 and -20. A 40 wide cell shows at the
    // first and the last, so it leaves on the right and enters on the left.
    const int xs[3] = {x, x + sw, x - sw};
    int n = 0;
    for (int px : xs) {
        // ClipBlit modifies its arguments, so each try starts from fresh copies.
        int cx = px, cy = y;
        RECT r = rect;
        if (Graphics::ClipBlit(&cx, &cy, &r)) {
            outX[n] = cx;
            outY[n] = cy;
            outRect[n] = r;
            ++n;
        }
    }
    return n;
}

namespace {

// One keyed piece; the blit itself refuses rectangles outside either surface.
void KeyedPiece(Surface* target, Surface* sheet, int x, int y, const RECT& r) {
    target->BltFast(x, y, sheet, &r, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
}

// Per-pixel mix of one piece. The rectangle has been clipped to the screen;
// it is checked against both surfaces here as well.
void BlendPiece(Surface* target, Surface* sheet, int x, int y, const RECT& r, int blend) {
    if (r.left < 0 || r.top < 0 || r.right > sheet->Width() || r.bottom > sheet->Height() ||
        r.left >= r.right || r.top >= r.bottom)
        return;
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (x < 0 || y < 0 || x + w > target->Width() || y + h > target->Height()) return;
    // Transparent pixels are those of the sheet's own key.
    const bool keyed = sheet->HasColorKey();
    const uint16_t key = sheet->ColorKey();
    for (int j = 0; j < h; ++j) {
        // Pixels are read and written directly here, while DrawAnimFrame holds both surfaces
        // locked.
        const uint16_t* s = sheet->Row(r.top + j) + r.left;
        uint16_t* d = target->Row(y + j) + x;
        for (int i = 0; i < w; ++i) {
            if (keyed && s[i] == key) continue;
            const int S = Graphics::Display.PixelToRGB[s[i]], D = Graphics::Display.PixelToRGB[d[i]];
            auto ch = [&](int shift) {
                const int dc = (D >> shift) & 0xFF, sc = (S >> shift) & 0xFF;
                // The result lies between the two channels, so it stays a valid table index. A
                // target of 100 and a sheet value of 200 at blend 128 give 100 + 100 * 128 / 256 =
                // 150.
                return dc + (sc - dc) * blend / 256;
            };
            d[i] = uint16_t(Graphics::Display.RedTo16[ch(16)] | Graphics::Display.GreenTo16[ch(8)] |
                            Graphics::Display.BlueTo16[ch(0)]);
        }
    }
}

}  // namespace

void DrawAnimFrame(Surface* target, const Animation* anim, const AnimState* state, int x, int y,
                   unsigned anchor, int wrap, int blend) {
    if (!anim || !state) return;
    Surface* sheet = nullptr;
    RECT rect;
    anim->GetFrame(state, &sheet, &rect);
    if (!sheet || !target) return;
    Anchor(&x, &y, &rect, anchor);
    // Without wrap the cell is drawn opaque; blend has no effect on this path.
    if (!wrap) {
        if (Graphics::ClipBlit(&x, &y, &rect)) KeyedPiece(target, sheet, x, y, rect);
        return;
    }
    int px[3], py[3];
    RECT pr[3];
    const int n = WrapClip(x, y, rect, px, py, pr);
    uint16_t* lockT = nullptr;
    uint16_t* lockS = nullptr;
    int pitch = 0;
    // Values outside 1 to 255 select the ordinary keyed blit. Locks are taken for mixing alone,
    // since DirectDraw does not blit to or from a locked surface.
    const bool soft = blend >= 1 && blend <= 255;
    if (soft) {
        if (!Graphics::LockSurface(target, &lockT, &pitch)) return;
        if (!Graphics::LockSurface(sheet, &lockS, &pitch)) {
            Graphics::UnlockSurface(target);
            return;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (soft)
            BlendPiece(target, sheet, px[i], py[i], pr[i], blend);
        else
            KeyedPiece(target, sheet, px[i], py[i], pr[i]);
    }
    if (soft) {
        Graphics::UnlockSurface(sheet);
        Graphics::UnlockSurface(target);
    }
}

void DrawSpriteFrame(Surface* target, int x, int y, int slot, int frame, unsigned anchor) {
    if (slot <= 0 || slot >= kSpriteSlots || !SpriteSheets.SpriteSurfaces[slot] || !target) return;
    const FramesHolder& holder = SpriteSheets.SpriteFrames[slot];
    // Entries are shifted by one and the last frame maps to entry 0: with a count of 8, frame 0
    // uses entry 1 and frame 7 uses entry 0.
    int entry = frame + 1;
    if (entry == holder.count) entry = 0;
    RECT rect;
    if (!holder.GetRect(entry, &rect)) return;
    Anchor(&x, &y, &rect, anchor);
    if (Graphics::ClipBlit(&x, &y, &rect))
        target->BltFast(x, y, SpriteSheets.SpriteSurfaces[slot], &rect,
                        DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
}

int LoadSprite(const char* name) {
    if (!name) return 0;
    if (SpriteSheets.NextSpriteSlot < 1 || SpriteSheets.NextSpriteSlot >= kSpriteSlots) {
        LogPrintf("LoadSprite('%s'): all %d sprite slots are in use\n", name, kSpriteSlots - 1);
        return 0;
    }
    char bmpPath[320], frmPath[320];
    std::snprintf(bmpPath, sizeof bmpPath, "Sprites\\%s.bmp", name);
    std::snprintf(frmPath, sizeof frmPath, "Sprites\\%s.frm", name);
    // A reference to the table entry itself, so releasing and loading through it update the table
    // directly.
    Surface*& slot = SpriteSheets.SpriteSurfaces[SpriteSheets.NextSpriteSlot];
    SafeRelease(slot);
    if (!Graphics::LoadSurface(bmpPath, &slot, 0) || !slot) return 0;
    Graphics::SetColorKey(slot, Graphics::RGBTo16(0x000000));
    if (!SpriteSheets.SpriteFrames[SpriteSheets.NextSpriteSlot].Init(frmPath)) {
        // Without its frame list the sheet is of no use: do not keep it.
        SafeRelease(slot);
        return 0;
    }
    // The slot number advances on success alone, so a failed load leaves the same slot for the
    // next call. Slot 0 is never handed out, which frees 0 to mean failure.
    return SpriteSheets.NextSpriteSlot++;
}

void ReleaseSprites() {
    for (Surface*& s : SpriteSheets.SpriteSurfaces) SafeRelease(s);
    SpriteSheets.NextSpriteSlot = 1;
}

}  // namespace Blit
