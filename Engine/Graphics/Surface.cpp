#include "Engine/Graphics/Surface.h"

#include "Engine/Graphics/Graphics.h"

#include <cstring>
#include <new>

// The 32-byte vector helpers below are inlined; no vector crosses a call.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

bool RectInside(const RECT& r, int w, int h) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= w && r.bottom <= h;
}

// Sixteen pixels at a time: one AVX2 register, or two SSE2 ones on plain
// x86-64 (the compiler lowers the type to what the target has).
typedef uint16_t Px16 __attribute__((vector_size(32)));

inline Px16 Load16(const uint16_t* p) {
    Px16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store16(uint16_t* p, Px16 v) { std::memcpy(p, &v, sizeof v); }

// The keyed copy: where the source is the key the mask is all ones and the
// destination stays, elsewhere the source goes in. No branch per pixel.
inline __attribute__((always_inline)) void KeyedRow(uint16_t* __restrict dst, const uint16_t* __restrict src,
                                                    int count, uint16_t key) {
    const Px16 keys = {key, key, key, key, key, key, key, key, key, key, key, key, key, key, key, key};
    // Ragged widths end with one more step that ends at the row's end. Its
    // pixels are read before anything is stored, so the overlap with the
    // step before gets the same result twice and no load waits on a store.
    if (count >= 16 && (count & 15) == 0) {
        for (int i = 0; i < count; i += 16) {
            Px16 s = Load16(src + i), d = Load16(dst + i);
            Px16 m = (Px16)(s == keys);
            Store16(dst + i, (d & m) | (s & ~m));
        }
        return;
    }
    if (count >= 16) {
        const int last = count - 16;
        Px16 ls = Load16(src + last), ld = Load16(dst + last);
        Px16 lm = (Px16)(ls == keys);
        Px16 tail = (ld & lm) | (ls & ~lm);
        for (int i = 0; i + 16 <= count; i += 16) {
            Px16 s = Load16(src + i), d = Load16(dst + i);
            Px16 m = (Px16)(s == keys);
            Store16(dst + i, (d & m) | (s & ~m));
        }
        Store16(dst + last, tail);
        return;
    }
    if (count >= 8) {
        typedef uint16_t Px8 __attribute__((vector_size(16)));
        const Px8 k8 = {key, key, key, key, key, key, key, key};
        Px8 s0, d0, s1, d1;
        std::memcpy(&s0, src, sizeof s0);
        std::memcpy(&d0, dst, sizeof d0);
        std::memcpy(&s1, src + count - 8, sizeof s1);
        std::memcpy(&d1, dst + count - 8, sizeof d1);
        Px8 m0 = (Px8)(s0 == k8), m1 = (Px8)(s1 == k8);
        d0 = (d0 & m0) | (s0 & ~m0);
        d1 = (d1 & m1) | (s1 & ~m1);
        std::memcpy(dst, &d0, sizeof d0);
        std::memcpy(dst + count - 8, &d1, sizeof d1);
        return;
    }
    for (int i = 0; i < count; ++i) {
        uint16_t v = src[i];
        uint16_t m = uint16_t(-uint16_t(v == key));
        dst[i] = uint16_t((dst[i] & m) | (v & ~m));
    }
}

#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
#define WM_BLIT_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define WM_BLIT_CLONES
#endif

WM_BLIT_CLONES void KeyedRect(uint16_t* dst, int dpitch, const uint16_t* src, int spitch, int w, int h,
                              uint16_t key) {
    for (int row = 0; row < h; ++row)
        KeyedRow(dst + size_t(row) * size_t(dpitch), src + size_t(row) * size_t(spitch), w, key);
}

}  // namespace

void BlitRowCopy(uint16_t* dst, const uint16_t* src, int count) {
    if (count > 0) std::memmove(dst, src, size_t(count) * sizeof(uint16_t));
}

void BlitRowKeyed(uint16_t* dst, const uint16_t* src, int count, uint16_t key) {
    if (count > 0) KeyedRect(dst, count, src, count, count, 1, key);
}

Surface::Surface(int width, int height, int pitch) : width_(width), height_(height), pitch_(pitch) {}

Surface* Surface::Create(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    int pad = Graphics::Display.nPitchPad;
    if (pad < 0 || pad > 256) pad = 0;
    Surface* s = new (std::nothrow) Surface(width, height, width + pad);
    if (!s) return nullptr;
    // Asked for without throwing: a surface the system cannot give is a
    // logged failure of the caller, never the end of the game.
    s->pixels_.reset(new (std::nothrow) uint16_t[size_t(s->pitch_) * size_t(height)]());
    if (!s->pixels_) {
        delete s;
        return nullptr;
    }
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
    if (keyed) {
        KeyedRect(dp, pitch_, sp, spitch, w, h, key);
    } else {
        for (int row = 0; row < h; ++row)
            BlitRowCopy(dp + size_t(row) * size_t(pitch_), sp + size_t(row) * size_t(spitch), w);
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
