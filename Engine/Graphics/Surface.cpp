#include "Engine/Graphics/Surface.h"

#include <cstring>
#include <new>

namespace Graphics {
#ifdef WM_PAD_PITCH
int nPitchPad = 13;
#else
int nPitchPad = 0;
#endif
}  // namespace Graphics

namespace {

// Eight pixels at a time; the compiler maps this onto the target's vector
// registers (SSE2 on plain x86-64) and falls back to scalar code elsewhere.
typedef uint16_t Px8 __attribute__((vector_size(16)));

inline Px8 Load8(const uint16_t* p) {
    Px8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store8(uint16_t* p, Px8 v) { std::memcpy(p, &v, sizeof v); }

bool RectInside(const RECT& r, int w, int h) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= w && r.bottom <= h;
}

}  // namespace

void BlitRowCopy(uint16_t* dst, const uint16_t* src, int count) {
    if (count > 0) std::memmove(dst, src, size_t(count) * sizeof(uint16_t));
}

void BlitRowKeyed(uint16_t* __restrict dst, const uint16_t* __restrict src, int count, uint16_t key) {
    int i = 0;
    const Px8 keys = {key, key, key, key, key, key, key, key};
    for (; i + 16 <= count; i += 16) {
        Px8 s0 = Load8(src + i), s1 = Load8(src + i + 8);
        Px8 d0 = Load8(dst + i), d1 = Load8(dst + i + 8);
        Px8 m0 = (Px8)(s0 == keys), m1 = (Px8)(s1 == keys);  // all ones where transparent
        Store8(dst + i, (d0 & m0) | (s0 & ~m0));
        Store8(dst + i + 8, (d1 & m1) | (s1 & ~m1));
    }
    if (i + 8 <= count) {
        Px8 s0 = Load8(src + i), d0 = Load8(dst + i);
        Px8 m0 = (Px8)(s0 == keys);
        Store8(dst + i, (d0 & m0) | (s0 & ~m0));
        i += 8;
    }
    for (; i < count; ++i) {
        uint16_t s = src[i];
        uint16_t m = uint16_t(-uint16_t(s == key));
        dst[i] = uint16_t((dst[i] & m) | (s & ~m));
    }
}

Surface::Surface(int width, int height, int pitch, unsigned caps)
    : width_(width), height_(height), pitch_(pitch), caps_(caps) {}

Surface* Surface::Create(int width, int height, unsigned caps) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    int pad = Graphics::nPitchPad;
    if (pad < 0 || pad > 256) pad = 0;
    Surface* s = new (std::nothrow) Surface(width, height, width + pad, caps);
    if (!s) return nullptr;
    // vector throws on exhaustion; with exceptions unused in our code a
    // failed allocation would end the program, so the size is capped above
    // (at most 16384 x 16640 pixels, 520 MB) and the rest is the system's.
    s->pixels_.assign(size_t(s->pitch_) * size_t(height), 0);
    return s;
}

unsigned Surface::AddRef() { return ++refs_; }

unsigned Surface::Release() {
    unsigned left = --refs_;
    if (left == 0) delete this;
    return left;
}

int Surface::BltFast(int x, int y, Surface* src, const RECT* srcRect, unsigned flags) {
    if (!src) return DDERR_INVALIDPARAMS;
    RECT r;
    if (srcRect) {
        r = *srcRect;
    } else {
        r.right = src->width_;
        r.bottom = src->height_;
    }
    if (!RectInside(r, src->width_, src->height_)) return DDERR_INVALIDRECT;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Written so that huge x or y cannot overflow.
    if (x < 0 || y < 0 || x > width_ - w || y > height_ - h) return DDERR_INVALIDRECT;

    const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) && src->hasKey_;
    const uint16_t key = src->key_;

    // A blit within one surface whose rectangles overlap goes through a copy
    // of the source, so every pixel is read before it is written.
    std::vector<uint16_t> tmp;
    const uint16_t* sp = src->Row(r.top) + r.left;
    int spitch = src->pitch_;
    if (src == this && r.left < x + w && x < r.right && r.top < y + h && y < r.bottom) {
        tmp.resize(size_t(w) * size_t(h));
        for (int row = 0; row < h; ++row)
            std::memcpy(&tmp[size_t(row) * w], sp + size_t(row) * spitch, size_t(w) * 2);
        sp = tmp.data();
        spitch = w;
    }
    uint16_t* dp = Row(y) + x;
    for (int row = 0; row < h; ++row) {
        const uint16_t* s = sp + size_t(row) * size_t(spitch);
        uint16_t* d = dp + size_t(row) * size_t(pitch_);
        if (keyed)
            BlitRowKeyed(d, s, w, key);
        else
            BlitRowCopy(d, s, w);
    }
    return DD_OK;
}

int Surface::ColorFill(const RECT* rect, uint16_t color) {
    RECT r;
    if (rect) {
        r = *rect;
    } else {
        r.right = width_;
        r.bottom = height_;
    }
    if (!RectInside(r, width_, height_)) return DDERR_INVALIDRECT;
    for (int y = r.top; y < r.bottom; ++y) {
        uint16_t* d = Row(y);
        for (int x = r.left; x < r.right; ++x) d[x] = color;
    }
    return DD_OK;
}
