/*
 * Reads the named rectangles of a sprite sheet from an INI file into one heap array and answers
 * lookups by index or by name. Init empties the holder, counts the numbered sections, allocates
 * the array and then parses the rectangle text of each section. The lookups trust count to match
 * the array, so the two must change together. GetRectByName feeds the result of FindFrame to
 * GetRect, where -1 stands for no such frame.
 */
#include "Engine/Graphics/FramesHolder.h"

#include <strings.h>

#include <cctype>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "Engine/Core/IniFile.h"
#include "Engine/Core/Log.h"

// Stops at the first thing that is not a number: "10, 20 x 30" gives 10, 20, 0, 0 and returns 2.
int ParseFourInts(const char* text, int out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = 0;
    if (!text) return 0;
    int n = 0;
    const char* p = text;
    while (n < 4) {
        while (*p == ' ' || *p == '\t' || *p == ',') ++p;
        bool neg = false;
        const char* q = p;
        if (*q == '-' || *q == '+') neg = *q++ == '-';
        if (!std::isdigit(static_cast<unsigned char>(*q))) break;
        long long v = 0;
        // Once v passes INT_MAX further digits are dropped, so v cannot overflow, but the loop
        // still consumes them and the next number starts in the right place.
        for (; std::isdigit(static_cast<unsigned char>(*q)); ++q)
            if (v <= INT_MAX) v = v * 10 + (*q - '0');
        if (neg) v = -v;
        out[n++] = int(v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : v));
        p = q;
    }
    return n;
}

namespace {

// Corner plus size without overflow for absurd values.
int SumClamped(int a, int b) {
    long long v = (long long)a + b;
    return int(v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : v));
}

}  // namespace

FramesHolder::~FramesHolder() { Clear(); }

void FramesHolder::Clear() {
    delete[] frames;
    frames = nullptr;
    count = 0;
}

namespace {

// The frames are the sections "Sprite 1", "Sprite 2", ... up to the first missing.
int CountFrames(IniFile& ini) {
    char section[32];
    int n = 0;
    for (;;) {
        std::snprintf(section, sizeof section, "Sprite %d", n + 1);
        if (!ini.FindSection(section)) break;
        ++n;
    }
    return n;
}

}  // namespace

int FramesHolder::Init(const char* path) {
    Clear();
    IniFile ini(path);
    if (!ini.Data) {
        LogPrintf("Can't load FramesHolder::Init('%s')\n", path ? path : "");
        return 0;
    }
    const int size = std::max(DataGetFileSize(), 0);
    char section[32];
    int n = CountFrames(ini);
    // No frame: a damaged list or another kind of file. A loose file that
    // overrides the pack's gives way to the pack's copy (unless that copy is
    // what was just read).
    if (n == 0) {
        LogPrintf("FramesHolder::Init('%s'): the list holds no frame\n", path);
        if (FileBuffer packed = DataLoadPackedCopy(path, ini.Data, size)) {
            DataFreeFile(ini.Data);
            ini.Data = packed;
            n = CountFrames(ini);
            if (n > 0) LogPrintf("FramesHolder::Init('%s'): taken from the pack instead\n", path);
        }
    }
    // An empty list still counts as a successful load: 1 is returned with count 0 and frames null.
    if (n == 0) return 1;
    frames = new (std::nothrow) SpriteFrame[size_t(n)];
    if (!frames) return 0;
    // Set only once the array exists, so a failed allocation leaves an empty holder.
    count = n;
    for (int i = 0; i < n; ++i) {
        std::snprintf(section, sizeof section, "Sprite %d", i + 1);
        ini.SetSection(section);
        SpriteFrame& f = frames[i];
        ini.GetString(nullptr, "name", "", f.name, int(sizeof f.name));
        char value[64];
        int v[4];
        if (ini.GetString(nullptr, "rectsx", "", value, int(sizeof value)) > 0) {
            ParseFourInts(value, v);
            f.left = v[0];
            f.top = v[1];
            // Width and height become exclusive edges: "10,20,30,40" gives right 40 and bottom 60.
            f.right = SumClamped(v[0], v[2]);
            f.bottom = SumClamped(v[1], v[3]);
        } else {
            ini.GetString(nullptr, "rect", "", value, int(sizeof value));
            ParseFourInts(value, v);
            f.left = v[0];
            f.top = v[1];
            f.right = v[2];
            f.bottom = v[3];
        }
    }
    return 1;
}

int FramesHolder::GetRect(int index, RECT* out) const {
    // Frame turns away any index out of range, the -1 of FindFrame included; out is then left
    // untouched.
    const SpriteFrame* f = Frame(index);
    if (!f || !out) return 0;
    out->left = f->left;
    out->top = f->top;
    out->right = f->right;
    out->bottom = f->bottom;
    return 1;
}

int FramesHolder::FindFrame(const char* name) const {
    if (!name) return -1;
    for (int i = 0; i < count; ++i)
        if (strcasecmp(frames[i].name, name) == 0) return i;
    return -1;
}

int FramesHolder::GetRectByName(const char* name, RECT* out) const { return GetRect(FindFrame(name), out); }
