/*
 * Decides whether the display's colour tables can be replaced by shifts and masks, and remembers
 * the answer. CurrentEffectLayout compares a few table entries with the stored signature and runs
 * the costly check in Plain only when they differ. The result lives in Graphics::Display, so
 * callers get a reference whose contents change with the tables.
 */
#include "Engine/Graphics/EffectPixels.h"

#include <bit>

#include "Engine/Graphics/Graphics.h"

bool EffectFastPaths = true;

namespace {

// May leave shift and bits partly filled when it returns false, so plain has to be tested before
// they are used.
bool Plain(EffectLayout& l) {
    const int masks[3] = {Graphics::Display.RedTo16[255], Graphics::Display.GreenTo16[255],
                          Graphics::Display.BlueTo16[255]};
    const int* to16[3] = {Graphics::Display.RedTo16, Graphics::Display.GreenTo16, Graphics::Display.BlueTo16};
    for (int c = 0; c < 3; ++c) {
        const uint32_t m = uint32_t(masks[c]);
        if (m == 0 || m > 0xFFFF) return false;
        l.shift[c] = std::countr_zero(m);
        l.bits[c] = std::popcount(m);
        // The mask must be one unbroken run of at most 8 bits: 0xF800 >> 11 is 31, which equals
        // 2^5 - 1.
        if (l.bits[c] > 8 || (m >> l.shift[c]) != (1u << l.bits[c]) - 1) return false;
        for (int v = 0; v < 256; ++v)
            if (to16[c][v] != ((v >> (8 - l.bits[c])) << l.shift[c])) return false;
    }
    for (uint32_t p = 0; p < 65536; ++p) {
        uint32_t rgb = 0;
        for (int c = 0; c < 3; ++c) {
            const uint32_t k = (p >> l.shift[c]) & ((1u << l.bits[c]) - 1);
            // The way back must leave the low bits 0: a 5-bit 31 has to read as 248, not 255.
            rgb |= (k << (8 - l.bits[c])) << (16 - 8 * c);
        }
        if (uint32_t(Graphics::Display.PixelToRGB[p]) != rgb) return false;
    }
    return true;
}

}  // namespace

const EffectLayout& CurrentEffectLayout() {
    EffectLayout& layout = Graphics::Display.effectLayout;
    int* signature = Graphics::Display.effectSignature;
    const int sig[6] = {Graphics::Display.RedTo16[255],       Graphics::Display.GreenTo16[255],
                        Graphics::Display.BlueTo16[255],      Graphics::Display.PixelToRGB[0xFFFF],
                        Graphics::Display.PixelToRGB[0x5A5A], Graphics::Display.RedTo16[100]};
    bool same = true;
    for (int i = 0; i < 6; ++i) same = same && sig[i] == signature[i];
    if (!same) {
        for (int i = 0; i < 6; ++i) signature[i] = sig[i];
        // Carried over the reset, so that the version keeps counting up.
        const uint32_t version = layout.version + 1;
        layout = EffectLayout{};
        layout.version = version;
        layout.plain = Plain(layout);
    }
    return layout;
}
