#pragma once
// What the effects' fast paths know of the display layout. When the colour
// tables have the plain form (a channel's 8-bit value is its bits shifted to
// the top of the byte, and back is the top bits), per-channel arithmetic can
// be done on the pixel's own bits with exactly the tables' results; the
// passes then work on 16 pixels at a time. Any other tables take the
// general path through the tables.

#include <cstdint>

struct EffectLayout {
    bool plain = false;
    int shift[3] = {0, 0, 0};  // red, green, blue: lowest bit in the pixel
    int bits[3] = {0, 0, 0};
    uint32_t version = 0;  // new each time the tables are seen to change
};

// Checked again whenever the tables change.
const EffectLayout& CurrentEffectLayout();

// Tests and the benchmark switch the fast paths off to compare the two.
extern bool EffectFastPaths;

// 16 lanes of 16 bits; GCC and Clang lower it to whatever the target has.
typedef uint16_t V16 __attribute__((vector_size(32)));

// The hot loops are built for plain x86-64 and for AVX2 and chosen at load
// time (same integer results either way). Not under the sanitizers, which
// do not mix well with load-time resolution.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__clang__)
#define WM_EFFECT_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define WM_EFFECT_CLONES
#endif
