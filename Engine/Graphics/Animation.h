#pragma once
// Animations: sprite sheets cut into equal cells plus named sequences of
// timed frames, read from an ".anm" keyword script. An Animation holds no
// playback position: each user owns an AnimState and asks the Animation to
// step it and to name the cell to draw, so one loaded Animation serves any
// number of actors.
//
// Script outline (keywords without regard to case):
//   *PARAMS    { *BITMAP_SIZE w, h  *WALK_SPEED n  *WIDTH n  *HEIGHT n  *COLORKEY 0xRRGGBB }
//   *SURFACE name { *SIZE cols, rows  *BITMAP_SIZE w, h  *FILES a, b, ...
//                   *FLIP_X / *FLIP_Y / *FLIP_NONE  *DIRECTION_OFFSET n  *COLORKEY hex }
//   *ANIMATION name { *DELAY ms  *FRAME surface, cell[, ms]  *GOTO name
//                     *EVENT name[, p1[, p2[, p3]]]  *LOOP }
// FILES pictures are baseDir + name + ".bmp", one per cell in row-major
// order, mirrored at load time by the FLIP mode in force.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/Graphics/Bitmap.h"
#include "Engine/Graphics/Surface.h"

// What a script may hold; a record keeps only what its script has.
constexpr int kAnimMaxSurfaces = 48;
constexpr int kAnimMaxSequences = 32;  // index 0 stands for no sequence
constexpr int kAnimMaxFrames = 64;     // per sequence
constexpr int kAnimNameSize = 32;  // 31 characters and a zero
// Memory bounds of one animation's sheets: real sheets are at most
// 2048 x 2048, a whole animation a few MB. A sheet past either bound is not
// created (its frames draw nothing) and the log says why.
constexpr uint32_t kAnimMaxSheetSide = 4096;
constexpr uint64_t kAnimMaxSheetBytes = uint64_t(64) << 20;

struct AnimSurface {
    Surface* surface = nullptr;  // null when empty or not created
    char name[kAnimNameSize] = {};
    uint32_t columns = 0, rows = 0;
    uint32_t cellWidth = 0, cellHeight = 0;
    uint32_t cellsFilled = 0;  // the next FILES picture goes into this cell
    int32_t directionOffset = 0;
    uint32_t colorKey = 0;  // 0xRRGGBB
};

struct AnimFrame {
    int32_t surface = 0;  // -1: the FRAME named a surface that does not exist
    int32_t cell = 0;
    uint32_t delay = 0;  // ms
    char eventName[kAnimNameSize] = {};
    int32_t eventParams[3] = {};
};

struct AnimSequence {
    char name[kAnimNameSize] = {};
    std::vector<AnimFrame> frames;      // in file order, kAnimMaxFrames at most
    int32_t delay = 0;                  // the DELAY in force while parsing
    char gotoName[kAnimNameSize] = {};  // empty: loop

    uint32_t FrameCount() const { return uint32_t(frames.size()); }
};

// A zero-filled state is valid: sequence 0, frame 0.
struct AnimState {
    int32_t changed = 0;  // 1 after a step that entered a frame
    int32_t sequence = 0;
    uint32_t frameStart = 0;  // ms, on the clock the step used
    int32_t frame = 0;
    int32_t direction = 0;  // multiplies the surface's directionOffset
};

class Animation {
public:
    Bitmap preview;  // the first cell picture loaded, at its own depth
    char anmPath[256] = {};
    char baseDir[256] = {};
    int32_t bitmapWidth = 0, bitmapHeight = 0;
    int32_t walkSpeed = 0;
    int32_t width = 16;
    int32_t height = 0;
    uint32_t colorKey = 0xFFFF00FF;
    // The sheets in file order, kAnimMaxSurfaces at most.
    std::vector<AnimSurface> surfaces;
    // Index 0 is always there, empty, and stands for no sequence; the
    // script's fill 1, 2, ... (kAnimMaxSequences - 1 at most).
    std::vector<AnimSequence> sequences = std::vector<AnimSequence>(1);

    int SurfaceCount() const { return int(surfaces.size()); }
    // The index the next sequence would take: 1 when there is none.
    int SequenceCount() const { return int(sequences.size()); }

    Animation() = default;
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Drops this object's reference to every sheet and empties the surface
    // and sequence tables; paths, PARAMS values and the preview stay.
    void Clear();
    // 1 when the script was read; 0 (nothing changed) when it is missing.
    int Load(const char* baseDir, const char* anmPath);
    // The same from a script already in memory (size bytes, no terminator
    // needed); anmPath is only kept. Always 1.
    int LoadText(const char* baseDir, const char* anmPath, const char* text, size_t size);
    // First surface with that name (any case), -1 when none.
    int FindSurface(const char* name) const;
    // First sequence 1.. with that name (any case), 0 when none.
    int FindSequence(const char* name) const;

    // Steps the state by at most one frame. With a name, switches to that
    // sequence unless it is the current one. The clock is GameClock::Now or
    // the platform's millisecond timer. 1 when the sequence changed (by
    // name or GOTO).
    int Update(AnimState* state, const char* name, int useGameClock);
    // The sheet and cell rectangle to draw for the state; null and a zero
    // rectangle when the frame has no sheet or its cell (after the direction
    // offset) lies outside the sheet.
    void GetFrame(const AnimState* state, Surface** surface, RECT* rect) const;
    // The current frame's event, only on the step that entered it.
    const char* GetEventName(const AnimState* state) const;
    int32_t GetEventParam(const AnimState* state, int i) const;

    // Copies src's definition. Shared sheets get a reference of their own,
    // so either copy may be cleared or destroyed first; whatever this object
    // held is released first.
    Animation& Assign(const Animation& src);

private:
    void Parse(const char* baseDir, const char* anmPath, const char* text, const char* end);
    void ParseParams(const char* block, const char* end);
    void ParseSurface(const char* name, const char* block, const char* end, const char* baseDir);
    void ParseSequence(const char* name, const char* block, const char* end);
    // flipMode: 0 as it is, 1 mirrored left to right, 2 upside down.
    void LoadCell(AnimSurface* s, const char* picturePath, int flipMode);
    const AnimSequence& SequenceAt(int i) const;
    const AnimFrame* CurrentFrame(const AnimState* state) const;
};
