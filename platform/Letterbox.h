#pragma once
// The frame shown letterboxed in a window: scaled evenly to fit, centred,
// bars on two sides. The presenter draws into this rectangle and the mouse
// is mapped through it, so both always agree. Kept free of SDL so the tests
// can check it.

#include <cstdint>

namespace plat {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where a fw x fh frame lies in a ww x wh window.
inline Rect LetterboxRect(int ww, int wh, int fw, int fh) {
    Rect r;
    if (ww <= 0 || wh <= 0 || fw <= 0 || fh <= 0) {
        r.w = fw > 0 ? fw : 0;
        r.h = fh > 0 ? fh : 0;
        return r;
    }
    if (int64_t(ww) * fh <= int64_t(wh) * fw) {  // as wide as the window
        r.w = ww;
        r.h = int(int64_t(fh) * ww / fw);
    } else {  // as tall as the window
        r.h = wh;
        r.w = int(int64_t(fw) * wh / fh);
    }
    if (r.w < 1) r.w = 1;
    if (r.h < 1) r.h = 1;
    r.x = (ww - r.w) / 2;
    r.y = (wh - r.h) / 2;
    return r;
}

// One axis, window pixel -> cursor position. The cursor's range is 0..frame
// with both ends included (frame itself is where the pointer rests against
// the far edge): the extent's first and last pixels give 0 and frame, the
// bars the nearer end. A frame shown at its size or smaller keeps pixel for
// position (at 1:1 only frame - 1 is given up for the edge); a larger one
// spreads the positions evenly, so every one can be reached.
inline int WindowToFrameAxis(int wp, int origin, int extent, int frame) {
    int u = wp - origin;
    if (u <= 0 || extent <= 1) return u <= 0 ? 0 : frame;
    if (u >= extent - 1) return frame;
    if (extent <= frame) return int(int64_t(u) * frame / extent);
    return int((int64_t(u) * frame + (extent - 1) / 2) / (extent - 1));
}

// The inverse: the window pixel that reads back as (or nearest to) the
// cursor position f.
inline int FrameToWindowAxis(int f, int origin, int extent, int frame) {
    if (frame <= 0 || extent <= 1) return origin;
    if (f < 0) f = 0;
    if (f >= frame) return origin + extent - 1;
    if (extent <= frame) {
        // The first pixel reading back at or past f; past the last pixel's
        // own positions, the last pixel (it reads back as the far end).
        const int64_t first = (int64_t(f) * extent + frame - 1) / frame;
        return origin + int(first < extent - 1 ? first : extent - 1);
    }
    return origin + int((int64_t(f) * (extent - 1) + frame / 2) / frame);
}

// Window pixel (wx, wy) in a ww x wh window -> cursor position in a fw x fh
// frame, within 0..fw and 0..fh.
inline void WindowToFrame(int ww, int wh, int fw, int fh, int wx, int wy, int& fx, int& fy) {
    Rect r = LetterboxRect(ww, wh, fw, fh);
    fx = WindowToFrameAxis(wx, r.x, r.w, fw);
    fy = WindowToFrameAxis(wy, r.y, r.h, fh);
}

// Cursor position -> the window pixel to put the pointer on.
inline void FrameToWindow(int ww, int wh, int fw, int fh, int fx, int fy, int& wx, int& wy) {
    Rect r = LetterboxRect(ww, wh, fw, fh);
    wx = FrameToWindowAxis(fx, r.x, r.w, fw);
    wy = FrameToWindowAxis(fy, r.y, r.h, fh);
}

}  // namespace plat
