#pragma once
// The light map: a level's ambient colour and point lights turned into a
// grid of light values over the 800 x 544 play field, with linear fall-off,
// shadows of solid tiles and a 3 x 3 smoothing.
//
// With effects on, every frame multiplies the finished play field by the
// grid (plus short-lived fading lights), Gouraud-shaded over two triangles
// per cell. With effects off, the level picture is lit once per prerender,
// one value per 4-pixel cell, by the level's light mode.
//
// The engine does not know levels: the world layer registers a hook that
// returns the current level as a LightLevel.

#include <cstdint>
#include <memory>
#include <vector>

class Surface;

struct Light {
    int32_t used;  // 1 in use
    int32_t red, green, blue;
    int32_t radius;  // the light is 0 at this distance; <= 0 lights nothing
    int32_t x, y;
    int32_t kind;  // 0 plain; 1, 3, 5 corona; 2, 4, 6 flame
    uint32_t coronaColour;
    int32_t duration;  // frames left (temporary lights)
    int32_t fadeStep;  // radius lost per frame (temporary lights)
};

constexpr int kLevelLights = 32;  // slot 0 stays empty
constexpr int kTempLights = 64;   // slot 0 stays empty
constexpr int kPlayFieldWidth = 800;
constexpr int kPlayFieldHeight = 544;

// What the light map reads of the current level.
class LightLevel {
public:
    virtual ~LightLevel() = default;
    // The level's 32 light records.
    virtual Light* LevelLights() = 0;
    virtual int AmbientRed() const = 0;
    virtual int AmbientGreen() const = 0;
    virtual int AmbientBlue() const = 0;
    // 1 multiply, 2 double multiply, 3 add, anything else unlit.
    virtual int LightMode() const = 0;
    // Bit 0 of the tile's flags; positions off the 32 x 22 grid are not solid.
    virtual bool TileSolid(int row, int column) const = 0;
    // The part of the level picture redrawn last (right/bottom exclusive).
    virtual void RedrawRectangle(int& left, int& top, int& right, int& bottom) const {
        left = 0;
        top = 0;
        right = kPlayFieldWidth;
        bottom = kPlayFieldHeight;
    }
};

extern Light TempLights[kTempLights];

struct Lights {
    // The current level, or null. Registered by the world layer.
    using LevelHook = LightLevel* (*)();
    static void SetLevelHook(LevelHook hook);
    static LightLevel* CurrentLevel();

    // One channel triple per vertex, row-major.
    struct Grid {
        std::vector<uint32_t> red, green, blue;
        void Resize(int count);
        void Fill(uint32_t r, uint32_t g, uint32_t b);
        int Count() const { return int(red.size()); }
    };

    // The passes' working memory, made on first use and kept: the level's
    // solid tiles and the light spans of the shadow-free visit (Lights.cpp),
    // the multiply's tables and lanes (LightsDraw.cpp).
    struct ShadowWork;
    struct MultiplyWork;
    struct WorkDeleter {
        void operator()(ShadowWork* w) const;
        void operator()(MultiplyWork* w) const;
    };
    template <typename Work>
    using WorkSlot = std::unique_ptr<Work, WorkDeleter>;
    // The work in slot, made the first time (where Work is complete).
    template <typename Work>
    static Work& MadeWork(WorkSlot<Work>& slot) {
        if (!slot) slot.reset(new Work);
        return *slot;
    }

    // The light map: the grid's shape, its values and the level it reads.
    // The cell size and the Direct3D choice outlive Release for the next
    // activation. The fields carry the light map's own names.
    struct State {
        int nCellSize = 32;
        int bD3D = 0;
        int nCellsAcross = 0, nCellsDown = 0;
        int nVerticesAcross = 0, nVerticesDown = 0;
        Grid StaticGrid;
        // Per frame: min(255, static + the temporary lights), the colours
        // the multiply uses.
        std::vector<uint8_t> aFrameRed, aFrameGreen, aFrameBlue;
        LevelHook levelHook = nullptr;
        WorkSlot<ShadowWork> shadows;
        WorkSlot<MultiplyWork> multiply;
    };
    static State Map;

    // Releases what exists, then sets up the grids. Always 1.
    static int Init(int cellSize, int useD3D);
    static void Release();
    static void Activate(int active);

    static int AddStatic(int x, int y, int radius, uint32_t rgb);
    static void AddTemporary(int x, int y, int radius, uint32_t rgb, int duration);
    static void SetupLevel();
    static void BuildStatic();
    static void ApplySoftware(uint16_t* pixels, int pitchInPixels);
    // The frame's light map (UpdateD3D) when the map is drawn by D3D.
    static void StepD3D();
    // Multiplies target's play field by the frame's light map.
    static void DrawD3D(Surface* target);

    // The parts, open to tests and the benchmark.
    static void Accumulate(const Light* lights, Grid& grid, int count, bool shadows);
    static bool LineBlocked(int x1, int y1, int x2, int y2);
    static void Smooth(Grid& grid);
    // Adds the temporary lights to the static grid into aFrame*, then fades them.
    static void UpdateD3D();
    // The colour part of UpdateD3D: aFrame* := the static grid plus
    // lights[1 .. count - 1] (no shadows, as Accumulate adds them), each
    // channel held at 255.
    static void FrameColours(const Light* lights, int count);
    // The multiply pass over a width x height field (at most 800 x 544) of
    // 16-bit pixels with the aFrame* colours. Cells whose corners are all
    // 255 are left alone.
    static void Multiply(uint16_t* pixels, int pitchInPixels, int width, int height);

    // The grids exist (between Init and Release).
    static bool Ready() { return !Map.StaticGrid.red.empty(); }

private:
    // The 16-lane form of Multiply; false when the layout or cell size
    // does not allow it.
    static bool MultiplyFast(uint16_t* pixels, int pitchInPixels, int width, int height);
};

// Flame sizes of light kinds 2, 4 and 6: half width and height.
bool FlameSizeOfKind(int kind, int& halfWidth, int& height);
