// The text control: its text rendered into surfaces of its own, sized to
// the text, with shadow, outline and shading, or laid out in a rectangle.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/RichText.h"
#include "platform/Platform.h"

// ---- TEXT ----

TextControl::TextControl() : Control(CONTROL_TEXT) { Active = 0; }

void TextControl::BuildSurfaces() {
    ReleaseSurfaces();
    // An empty text draws nothing (not the text rendered before it).
    if (Text[0] == 0) {
        RenderWidth = RenderHeight = 0;
        return;
    }
    RenderText(&SurfaceNormal, ColorNormal);
    if (Blinking) RenderText(&SurfaceSelect, ColorSelect);
}

// The outline: every pixel within the radius of a text pixel takes the
// outline colour, on black; then its edges are darkened toward black (the
// key) by how few outline pixels surround them.
void TextOutlinePass(Surface* s, uint16_t text, int radius, uint32_t outlineRGB) {
    const int w = s->Width(), h = s->Height();
    const uint16_t o = Graphics::RGBTo16(outlineRGB);
    std::vector<uint16_t> copy(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (s->Row(y)[x] != text) continue;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int px = x + dx, py = y + dy;
                    if (dx * dx + dy * dy >= radius * radius || px < 0 || py < 0 || px >= w || py >= h)
                        continue;
                    copy[size_t(py) * size_t(w) + size_t(px)] = o;
                }
        }
    for (int y = 0; y < h; ++y) std::memcpy(s->Row(y), &copy[size_t(y) * size_t(w)], size_t(w) * 2);
    const int rgb = Graphics::Display.PixelToRGB[o];
    const int R = (rgb >> 16) & 0xFF, G = (rgb >> 8) & 0xFF, B = rgb & 0xFF;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (s->Row(y)[x] != o) continue;
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int px = x + dx, py = y + dy;
                    if (px >= 0 && py >= 0 && px < w && py < h && s->Row(py)[px] == o) ++n;
                }
            copy[size_t(y) * size_t(w) + size_t(x)] = Graphics::RGBTo16(
                uint32_t(R * (n - 1) / 8) << 16 | uint32_t(G * (n - 1) / 8) << 8 | uint32_t(B * (n - 1) / 8));
        }
    for (int y = 0; y < h; ++y) std::memcpy(s->Row(y), &copy[size_t(y) * size_t(w)], size_t(w) * 2);
}

// The shading: each diagonal run of text pixels, going down-left from its
// upper-right end, is darkened by up to five steps toward that end.
void TextShadingPass(Surface* s, uint16_t text) {
    const int w = s->Width(), h = s->Height();
    auto isText = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && s->Row(y)[x] == text; };
    for (int x0 = 0; x0 < w; ++x0)
        for (int y0 = 0; y0 < h; ++y0) {
            if (!isText(x0, y0) || isText(x0 + 1, y0 - 1)) continue;
            int run = 0;
            while (isText(x0 - run, y0 + run)) ++run;
            const int steps = std::min(run, 5);
            for (int k = 0; k < steps; ++k) {
                uint16_t& px = s->Row(y0 + k)[x0 - k];
                const int rgb = Graphics::Display.PixelToRGB[px];
                int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
                for (int i = 0; i < steps - k; ++i) r = r * 7 / 10, g = g * 7 / 10, b = b * 7 / 10;
                px = Graphics::RGBTo16(uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
            }
        }
}

namespace {

// A black surface keyed on black, locked, with the font drawing into it;
// null when it cannot be made.
Surface* OpenTextSurface(int w, int h, ::Font* font) {
    Surface* s = nullptr;
    if (w <= 0 || h <= 0 || !Graphics::CreateSurface(unsigned(w), unsigned(h), &s, DDSCAPS_OFFSCREENPLAIN))
        return nullptr;
    s->ColorFill(nullptr, 0);
    Graphics::SetColorKey(s, 0);
    uint16_t* pixels = nullptr;
    int pitch = 0;
    if (!Graphics::LockSurface(s, &pixels, &pitch)) {
        s->Release();
        return nullptr;
    }
    font->SetClip(RECT{0, 0, w, h});
    font->SetTarget(pixels, pitch, s->Width(), s->Height());
    return s;
}

void CloseTextSurface(Surface* s, ::Font* font) {
    font->SetTarget(nullptr, 0, 0, 0);
    Graphics::UnlockSurface(s);
}

}  // namespace

void TextControl::RenderText(Surface** out, int32_t colour) {
    if (!out) return;
    RenderWidth = RenderHeight = 0;
    if (TextSize < 1) return;
    // From a file anything may come; the outline costs its radius squared
    // per pixel, so both it and the surface are bounded.
    if (Outline < 0 || Outline > kTextOutlineMost) {
        LogPrintf("TextControl '%s': OUTLINE %d kept within 0..%d\n", Name, int(Outline), kTextOutlineMost);
        Outline = std::clamp(Outline, int32_t(0), kTextOutlineMost);
    }
    if (TextSize > kTextSurfaceMost) {
        LogPrintf("TextControl '%s': TEXT_SIZE %d kept to %d\n", Name, int(TextSize), kTextSurfaceMost);
        TextSize = kTextSurfaceMost;
    }
    if (TextRectOn) {
        RenderRect(out, colour);
        return;
    }
    ::Font* font = &Fonts[std::clamp(Font, 0, kFontCount - 1)];
    font->SetSize(TextSize);
    int w = 0, h = 0;
    MeasureText(&w, &h);
    const int pad = TextSize / 8 + Outline;
    RenderWidth = std::min(w + pad, kTextSurfaceMost);
    RenderHeight = std::min(h + pad, kTextSurfaceMost);
    Surface* s = OpenTextSurface(RenderWidth, RenderHeight, font);
    if (!s) return;
    font->SetAntialias(AntialiasMode, uint32_t(AntialiasColor));
    const int x = Outline;
    const int y = TextSize * 3 / 4 + Outline;
    const uint16_t t = Graphics::RGBTo16(uint32_t(colour));
    const bool outlined = Outline != 0 && OutlineColor != colour;
    if (Shadow) ::Font::PrintW(font, x + Shadow, y + Shadow, uint32_t(ShadowColor), u"%s", Text);
    if (outlined) {
        font->SetAntialias(0, 0);
        ::Font::PrintW(font, x, y, uint32_t(colour), u"%s", Text);
        TextOutlinePass(s, t, Outline, uint32_t(OutlineColor));
    }
    if (Effect != 0 && OutlineColor != colour) {
        font->SetAntialias(2, 0);
        ::Font::PrintW(font, x, y, uint32_t(colour), u"%s", Text);
        TextShadingPass(s, t);
    } else {
        if (outlined)
            font->SetAntialias(2, 0);
        else
            font->SetAntialias(AntialiasMode, uint32_t(AntialiasColor));
        ::Font::PrintW(font, x, y, uint32_t(colour), u"%s", Text);
    }
    CloseTextSurface(s, font);
    *out = s;
}

// The rectangle gives the size only; the words are laid out in it, centred
// unless their tags say otherwise, in font 1 without outline or shading.
void TextControl::RenderRect(Surface** out, int32_t colour) {
    ::Font* font = &Fonts[1];
    font->SetSize(TextSize);
    const int64_t w = int64_t(TextRect.right) - TextRect.left + TextSize / 8;
    const int64_t h = int64_t(TextRect.bottom) - TextRect.top + TextSize / 8;
    RenderWidth = int32_t(std::clamp<int64_t>(w, 0, kTextSurfaceMost));
    RenderHeight = int32_t(std::clamp<int64_t>(h, 0, kTextSurfaceMost));
    Surface* s = OpenTextSurface(RenderWidth, RenderHeight, font);
    if (!s) return;
    font->SetAntialias(AntialiasMode, uint32_t(AntialiasColor));
    std::vector<WordItem> words;
    LayoutRichText(font, Text, std::char_traits<char16_t>::length(Text), 0.0f, float(RenderWidth), 0.0f,
                   float(RenderHeight), colour, kLayoutCX | kLayoutCY, words);
    for (const WordItem& word : words) {
        const int x = int(word.X), y = TextSize * 3 / 4 + int(word.Y);
        if (Shadow)
            ::Font::Print(font, x + Shadow, y + Shadow, uint32_t(ShadowColor), "%s", word.Word.c_str());
        ::Font::Print(font, x, y, uint32_t(word.Color), "%s", word.Word.c_str());
    }
    CloseTextSurface(s, font);
    *out = s;
}

void TextControl::Draw() {
    Surface* s = SurfaceNormal;
    // The select colour shows 501 ms of every second.
    if (Blinking && plat::TicksMs() % 1000 <= 500) s = SurfaceSelect;
    DrawSurface(s, RenderWidth, RenderHeight);
}

int TextControl::GetWidth() { return RenderWidth; }
int TextControl::GetHeight() { return RenderHeight; }

void TextControl::ExchangeText(char16_t* text, size_t capacity, int get) {
    ExchangeTextField(text, capacity, get);
}

void TextControl::ExchangeValue(int* value, int get) { ExchangeValueAsText(value, get); }
