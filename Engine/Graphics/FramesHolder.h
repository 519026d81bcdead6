#pragma once
// A frame list (".frm"): the named rectangles of one sprite sheet, read from
// an INI file with one section per frame, [Sprite 1], [Sprite 2], ... up to
// the first missing number. Keys: "name"; "rectsx" = x, y, width, height,
// used when present and not empty, else "rect" = left, top, right, bottom.
// Numbers are separated by blanks and/or commas; missing ones are 0.
//
// Sections are found as the INI reader finds them: an exact header wins,
// else the first header that begins with the name. So in a file with
// [Sprite 1], [Sprite 2] and [Sprite 30], "Sprite 3" is [Sprite 30] and the
// list has three frames; files numbered without gaps are not affected.

#include "Engine/Graphics/Surface.h"

struct SpriteFrame {
    char name[32] = {};
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

class FramesHolder {
public:
    FramesHolder() = default;
    ~FramesHolder();
    FramesHolder(const FramesHolder&) = delete;
    FramesHolder& operator=(const FramesHolder&) = delete;

    // Replaces the frames held with the file's; 0 (and no frames) after
    // "Can't load FramesHolder::Init('%s')" when the file cannot be read.
    int Init(const char* path);
    void Clear();

    int Count() const { return count; }
    const SpriteFrame* Frame(int index) const {
        return index >= 0 && index < count ? &frames[index] : nullptr;
    }
    // 1 and the rectangle of frame index (0..count-1), else 0.
    int GetRect(int index, RECT* out) const;
    // The first frame with that name, compared without regard to case.
    int GetRectByName(const char* name, RECT* out) const;
    int FindFrame(const char* name) const;  // -1 when none

    int count = 0;
    SpriteFrame* frames = nullptr;
};

// Up to four decimal numbers separated by blanks and/or commas; the ones
// that are missing are 0. Returns how many were read.
int ParseFourInts(const char* text, int out[4]);
