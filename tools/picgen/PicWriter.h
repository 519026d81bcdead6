#pragma once
// A small picture kit for the tools that draw the game's pictures from code:
// an RGBA image, a few anti-aliased drawing primitives (gradients, shapes,
// soft shading, noise) and writers for the file formats the game reads.
//
// Coordinates are in pixels with (0, 0) at the top-left; shapes take
// floating-point positions and blend their edges over about one pixel.
// Every writer reports success as true and prints a line to stderr on
// failure; nothing here throws.

#include <cstdint>
#include <string>
#include <vector>

namespace pic {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// 0xRRGGBB with full alpha.
constexpr Rgba Hex(uint32_t rgb, uint8_t a = 255) {
    return Rgba{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), a};
}
// a + (b - a) * t per channel, t clamped to 0..1 (alpha too).
Rgba Mix(Rgba a, Rgba b, float t);
// Scales the colour channels (not alpha) by f, clamped to 0..255.
Rgba Scale(Rgba c, float f);

class Image {
public:
    Image() = default;
    Image(int w, int h, Rgba fill = Rgba{0, 0, 0, 255});

    int Width() const { return w_; }
    int Height() const { return h_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

    // Out-of-range reads give transparent black; out-of-range writes are dropped.
    Rgba Get(int x, int y) const;
    void Set(int x, int y, Rgba c);
    // Source-over blend of c with coverage cover (0..1) times c.a.
    void Blend(int x, int y, Rgba c, float cover = 1.0f);

    // Straight copy of src's pixels (alpha included) with its top-left at (x, y).
    void Paste(const Image& src, int x, int y);
    // Source-over of src onto this image at (x, y).
    void Composite(const Image& src, int x, int y);
    // Mirror left to right.
    Image FlippedX() const;

    const std::vector<Rgba>& Pixels() const { return px_; }

private:
    int w_ = 0, h_ = 0;
    std::vector<Rgba> px_;
};

// ---- drawing --------------------------------------------------------------
// Vertical gradient over rows y0..y1 (rows outside take the end colours),
// painted over the whole width; stops are (position 0..1, colour) pairs.
struct Stop {
    float at;
    Rgba c;
};
void VerticalGradient(Image& img, float y0, float y1, const std::vector<Stop>& stops);
// Radial glow: colour c blended with strength (1 - d/r)^falloff inside radius r.
void RadialGlow(Image& img, float cx, float cy, float r, Rgba c, float falloff = 2.0f);

void FillRect(Image& img, float x0, float y0, float x1, float y1, Rgba c);
void FillCircle(Image& img, float cx, float cy, float r, Rgba c);
void FillEllipse(Image& img, float cx, float cy, float rx, float ry, Rgba c);
// Rounded rectangle spanning [x0, x1) x [y0, y1) with corner radius rad.
void FillRoundRect(Image& img, float x0, float y0, float x1, float y1, float rad, Rgba c);
// A thick line with round ends.
void Line(Image& img, float x0, float y0, float x1, float y1, float width, Rgba c);
// Ring of the given thickness centred on radius r.
void Ring(Image& img, float cx, float cy, float r, float thickness, Rgba c);
// Filled polygon (even-odd), anti-aliased by 4x4 supersampling.
struct Pt {
    float x, y;
};
void FillPolygon(Image& img, const std::vector<Pt>& pts, Rgba c);

// A shaded ball: base colour lit from the upper left (lx, ly give the light
// direction, -1..1), with a darker rim and a soft shine.
void ShadedBall(Image& img, float cx, float cy, float r, Rgba base, float lx = -0.45f, float ly = -0.55f);
// A see-through bubble: faint body tint, bright rim and a highlight.
void Bubble(Image& img, float cx, float cy, float r, Rgba tint);

// Smooth value noise in 0..1 (deterministic in x, y and seed).
float ValueNoise(float x, float y, uint32_t seed);
// Sum of octaves of value noise, normalised to 0..1.
float FractalNoise(float x, float y, uint32_t seed, int octaves = 4);
// Darkens/brightens each pixel by up to +-amount (0..1) of grain.
void AddGrain(Image& img, float amount, uint32_t seed, float scale = 1.0f);

// ---- writers --------------------------------------------------------------
// Creates the parent directories of path as needed.
bool EnsureParentDir(const std::string& path);

// Uncompressed bottom-up BMP, 24 bits per pixel (alpha dropped).
bool WriteBmp24(const std::string& path, const Image& img);
// Uncompressed bottom-up BMP, 8 bits per pixel. With no palette given the
// picture's own colours are used when there are 256 or fewer, else a fixed
// 3-3-2 palette with nearest-colour mapping.
bool WriteBmp8(const std::string& path, const Image& img);
// Uncompressed TGA (type 2), bottom-up, 24 bits or 32 with alpha.
bool WriteTga(const std::string& path, const Image& img, bool withAlpha);
// Run-length TGA (type 10), bottom-up, 24 bits or 32 with alpha.
bool WriteTgaRle(const std::string& path, const Image& img, bool withAlpha);
// PCX, run-length, 8 bits per sample: one layer with a 256-colour palette
// (colours chosen as for WriteBmp8) or three layers of red, green, blue.
bool WritePcx8(const std::string& path, const Image& img);
bool WritePcx24(const std::string& path, const Image& img);
// Baseline JPEG with a JFIF header, 4:2:0, at the given quality (1..100).
bool WriteJpeg(const std::string& path, const Image& img, int quality = 90);

// Plain text file (written as given).
bool WriteText(const std::string& path, const std::string& text);

}  // namespace pic
