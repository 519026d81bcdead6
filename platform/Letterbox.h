#pragma once
// Where a window pixel lies in the frame shown letterboxed in it: the frame
// is scaled evenly to fit and centred, bars on two sides. Kept free of SDL so
// the tests can check it.

namespace plat {

// Window pixel (wx, wy) in a ww x wh window -> frame pixel in fw x fh,
// clamped onto the frame (a pointer over a bar maps to the nearest edge).
inline void WindowToFrame(int ww, int wh, int fw, int fh, int wx, int wy, int& fx, int& fy) {
    if (ww <= 0 || wh <= 0 || fw <= 0 || fh <= 0) {
        fx = wx;
        fy = wy;
    } else {
        double sx = double(ww) / fw, sy = double(wh) / fh;
        double s = sx < sy ? sx : sy;
        double ox = (ww - fw * s) / 2, oy = (wh - fh * s) / 2;
        double x = (wx - ox) / s, y = (wy - oy) / s;
        fx = x < 0 ? 0 : int(x);
        fy = y < 0 ? 0 : int(y);
    }
    if (fw > 0) fx = fx < 0 ? 0 : (fx >= fw ? fw - 1 : fx);
    if (fh > 0) fy = fy < 0 ? 0 : (fy >= fh ? fh - 1 : fy);
}

}  // namespace plat
