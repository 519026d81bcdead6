/*
 * Turns an animation script into sprite sheets and timed frame sequences, then plays them for
 * AnimState records that callers own. Load and LoadText hand the text to Parse, which reads PARAMS
 * defaults first, then SURFACE blocks, whose pictures are packed into one 16-bit sheet per block,
 * then ANIMATION blocks, whose frames refer to sheets by index. Update advances a state by the
 * clock; GetFrame and the event getters then read the frame it points at. Sequence 0 is an empty
 * entry meaning "none", so scripted sequences start at index 1.
 */
#include "Engine/Graphics/Animation.h"

#include <algorithm>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Convert.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Script.h"
#include "Engine/Graphics/Graphics.h"
#include "platform/Platform.h"

namespace {

constexpr size_t kValueSize = 1024;

// Cuts a name that does not fit and always ends it with a zero: with cap 4, "walk" is stored as
// "wal". cap must be at least 1, since cap - 1 is unsigned.
void CopyName(char* dst, size_t cap, const char* src, size_t len) {
    if (len > cap - 1) len = cap - 1;
    std::memcpy(dst, src, len);
    dst[len] = 0;
}

// The value after a keyword: the rest of its line up to a tab.
void ReadValue(const char* pos, char* out) {
    out[0] = 0;
    Script::ReadValue(pos, out, kValueSize, 1);
}

// Up to n decimal numbers separated by commas and blanks; missing or
// unreadable ones are 0. Returns how many were read.
int ReadInts(const char* s, long* out, int n) {
    // Callers use the whole array without looking at the count, so it is zeroed before anything is
    // read.
    for (int i = 0; i < n; ++i) out[i] = 0;
    int got = 0;
    // A run of separators counts as one, so "5,,7" gives 5 and 7, not 5, 0, 7. A number with
    // letters stuck to it splits in two: "12abc" gives 12 and then 0.
    while (got < n && *s) {
        while (*s == ' ' || *s == ',' || *s == '\t') ++s;
        if (!*s) break;
        char* end = nullptr;
        long v = std::strtol(s, &end, 10);
        // Skipping the bad token keeps later numbers in their places: "x,4" gives 0 and 4.
        if (end == s) {  // unreadable: count it as 0 and skip the token
            while (*s && *s != ',' && *s != ' ' && *s != '\t') ++s;
            v = 0;
        } else {
            s = end;
        }
        out[got++] = v;
    }
    return got;
}

// Matters where long has 64 bits; where it has 32, neither limit can be passed and the value goes
// through as it is.
int32_t Clamp32(long v) { return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : int32_t(v)); }

uint32_t ReadHex(const char* s) {
    while (*s == ' ') ++s;
    return uint32_t(std::strtoul(s, nullptr, 16));  // "0x" is accepted by base 16
}

// The first token of s, ended by a comma, blank or tab; returns where it ended.
const char* Token(const char* s, char* out, size_t cap) {
    while (*s == ' ' || *s == '\t') ++s;
    const char* e = s;
    while (*e && *e != ',' && *e != ' ' && *e != '\t') ++e;
    // Only the copy is cut to cap. The returned position lies past the full token, so an overlong
    // one is not read again as a second token.
    CopyName(out, cap, s, size_t(e - s));
    return e;
}

// Whether key is one of names: only those keywords' values are read, so a
// line of unknown keywords costs its length, not its length times a value.
bool Uses(const char* key, std::initializer_list<const char*> names) {
    if (!key[0]) return false;
    // Comparing first letters is a cheap filter that spares the full comparison for names that
    // cannot match.
    const int first = std::tolower(static_cast<unsigned char>(key[0]));
    for (const char* n : names)
        if (std::tolower(static_cast<unsigned char>(n[0])) == first && Is(key, n)) return true;
    return false;
}

}  // namespace

Animation::~Animation() { Clear(); }

void Animation::Clear() {
    // Each entry holds one reference to its sheet, which has to be given back before the vector
    // drops the pointers.
    for (AnimSurface& s : surfaces) SafeRelease(s.surface);
    // Swapped out, not cleared: the room goes back with the contents.
    std::vector<AnimSurface>().swap(surfaces);
    // Leaves one empty sequence, not none: FindSequence returns index 0 for an unknown name, and a
    // count of 1 therefore means that the script gave nothing.
    std::vector<AnimSequence>(1).swap(sequences);
}

// On 0 the animation keeps its previous contents, because nothing is cleared before the file has
// been read. A script that was read returns 1 even if it held no sequence.
int Animation::Load(const char* dir, const char* path) {
    if (!dir || !path) return 0;
    FileBuffer buf = DataLoadFile(path);
    if (!buf) return 0;
    // The size query names no buffer, so it is made right after the load, before parsing goes on
    // to load pictures.
    const int size = std::max(DataGetFileSize(), 0);
    Parse(dir, path, buf, buf + size);
    // No sequence: a damaged script or another kind of file. A loose file
    // that overrides the pack's gives way to the pack's copy (unless that
    // copy is what was just read).
    if (SequenceCount() <= 1) {
        LogPrintf("Animation '%s': the script holds no sequence\n", path);
        if (FileBuffer packed = DataLoadPackedCopy(path, buf, size)) {
            Parse(dir, path, packed, packed + std::max(DataGetFileSize(), 0));
            if (SequenceCount() > 1) LogPrintf("Animation '%s': taken from the pack instead\n", path);
            DataFreeFile(packed);
        }
    }
    // Freed only here because the pack lookup above is still given these bytes to compare with.
    DataFreeFile(buf);
    return 1;
}

int Animation::LoadText(const char* dir, const char* path, const char* text, size_t size) {
    if (!dir || !path || !text) return 0;
    const std::string copy(text, size);  // the readers need a terminated text
    Parse(dir, path, copy.c_str(), copy.c_str() + copy.size());
    return 1;
}

// Rebuilds everything from zero-terminated text. The order of the three steps is fixed, whatever
// the order in the script: surfaces take their default cell size and colour key from PARAMS, and
// frames look up surfaces by name.
void Animation::Parse(const char* dir, const char* path, const char* buf, const char* end) {
    Clear();
    CopyName(anmPath, sizeof anmPath, path, std::strlen(path));
    CopyName(baseDir, sizeof baseDir, dir, std::strlen(dir));

    // Height 0 means "not given" and lets BITMAP_SIZE supply it. Width starts at 16, so a script
    // with only BITMAP_SIZE 32,48 ends with width 16 and height 48.
    bitmapWidth = bitmapHeight = height = 0;
    width = 16;
    colorKey = 0xFFFF00FF;
    if (const char* p = Script::FindKeyword("PARAMS", buf, nullptr)) {
        const char* blockEnd = Script::FindBlockEnd(p);
        if (blockEnd) ParseParams(p, blockEnd);
    }

    char value[kValueSize];
    for (const char* pos = buf; const char* p = Script::FindKeyword("SURFACE", pos, nullptr);) {
        const char* blockEnd = Script::FindBlockEnd(p);
        // A block without an end stops the search, but the surfaces already read are kept.
        if (!blockEnd) break;
        ReadValue(p, value);
        if (SurfaceCount() < kAnimMaxSurfaces)
            ParseSurface(value, p, blockEnd, baseDir);
        else
            LogPrintf("Animation '%s': more than %d surfaces, '%s' ignored\n", anmPath, kAnimMaxSurfaces,
                      value);
        pos = blockEnd;
        if (pos >= end) break;
    }
    for (const char* pos = buf; const char* p = Script::FindKeyword("ANIMATION", pos, nullptr);) {
        const char* blockEnd = Script::FindBlockEnd(p);
        if (!blockEnd) break;
        ReadValue(p, value);
        // The sequence name is the first word only; the rest of the line is dropped.
        if (char* blank = std::strchr(value, ' ')) *blank = 0;
        // The limit includes the empty entry 0, which is why the message gives one less.
        if (SequenceCount() < kAnimMaxSequences)
            ParseSequence(value, p, blockEnd);
        else
            LogPrintf("Animation '%s': more than %d animations, '%s' ignored\n", anmPath,
                      kAnimMaxSequences - 1, value);
        pos = blockEnd;
        if (pos >= end) break;
    }
    // Damaged or foreign text: its owner would be drawn as nothing without a word.
    if (SurfaceCount() == 0 && SequenceCount() <= 1)
        LogPrintf("Animation '%s' gives no sheet and no animation\n", anmPath);
    surfaces.shrink_to_fit();
    sequences.shrink_to_fit();
    LogSetIndent(0);
}

void Animation::ParseParams(const char* block, const char* end) {
    char key[64], value[kValueSize];
    long n[2];
    for (const char* p = block; (p = Script::NextKeyword(p, end, key, sizeof key));) {
        if (!Uses(key, {"BITMAP_SIZE", "WALK_SPEED", "WIDTH", "HEIGHT", "COLORKEY"})) continue;
        ReadValue(p, value);
        if (Is(key, "BITMAP_SIZE")) {
            ReadInts(value, n, 2);
            bitmapWidth = Clamp32(n[0]);
            bitmapHeight = Clamp32(n[1]);
            // Fills in only what is still 0, so a HEIGHT of 20 stands whether it comes before or
            // after BITMAP_SIZE.
            if (height == 0) height = bitmapHeight;
            if (width == 0) width = bitmapWidth;
        } else if (Is(key, "WALK_SPEED")) {
            ReadInts(value, n, 1);
            walkSpeed = Clamp32(n[0]);
        } else if (Is(key, "WIDTH")) {
            ReadInts(value, n, 1);
            width = Clamp32(n[0]);
        } else if (Is(key, "HEIGHT")) {
            ReadInts(value, n, 1);
            height = Clamp32(n[0]);
        } else if (Is(key, "COLORKEY")) {
            colorKey = ReadHex(value);
        }
    }
}

// Goes through the block twice: the sheet has to exist before a picture can be copied into it, so
// sizes are gathered first. SIZE may therefore come after FILES in the script.
void Animation::ParseSurface(const char* name, const char* block, const char* end, const char* dir) {
    AnimSurface s;
    CopyName(s.name, sizeof s.name, name, std::strlen(name));
    s.colorKey = colorKey;
    s.cellWidth = uint32_t(bitmapWidth);
    s.cellHeight = uint32_t(bitmapHeight);

    char key[64], value[kValueSize];
    long n[2];
    for (const char* p = block; (p = Script::NextKeyword(p, end, key, sizeof key));) {
        if (!Uses(key, {"SIZE", "BITMAP_SIZE"})) continue;
        ReadValue(p, value);
        if (Is(key, "SIZE")) {
            ReadInts(value, n, 2);
            // SIZE counts cells, not pixels: SIZE 4,2 with cells of 32 by 32 makes a sheet 128
            // wide and 64 high.
            s.columns = uint32_t(n[0]);
            s.rows = uint32_t(n[1]);
        } else if (Is(key, "BITMAP_SIZE")) {
            ReadInts(value, n, 2);
            s.cellWidth = uint32_t(n[0]);
            s.cellHeight = uint32_t(n[1]);
        }
    }

    LogPrintf("Surface name '%s'\n", s.name);
    // Sheet sizes come from data: a side past the bound (or a negative size
    // read as a huge one) and a sheet that would take the animation past its
    // memory budget are not created; their frames then draw nothing.
    const uint64_t w = uint64_t(s.columns) * s.cellWidth, h = uint64_t(s.rows) * s.cellHeight;
    // Adds up the sheets already made, at two bytes a pixel; one of 128 by 64 counts as 16384
    // bytes.
    uint64_t used = 0;
    for (const AnimSurface& other : surfaces)
        if (const Surface* made = other.surface)
            used += uint64_t(made->Width()) * uint64_t(made->Height()) * 2;
    if (w == 0 || h == 0 || w > kAnimMaxSheetSide || h > kAnimMaxSheetSide) {
        LogPrintf("Animation '%s': surface '%s' has no usable size (%ux%u cells of %ux%u)\n", anmPath, s.name,
                  s.columns, s.rows, s.cellWidth, s.cellHeight);
    } else if (used + w * h * 2 > kAnimMaxSheetBytes) {
        LogPrintf(
            "Animation '%s': surface '%s' (%ux%u) is past the animation's %u MB of sheets, not created\n",
            anmPath, s.name, unsigned(w), unsigned(h), unsigned(kAnimMaxSheetBytes >> 20));
    } else {
        Graphics::CreateSurface(unsigned(w), unsigned(h), &s.surface, DDSCAPS_OFFSCREENPLAIN);
    }

    // The mirror mode in force: 0 none, 1 FLIP_X, 2 FLIP_Y; it applies to
    // the FILES that follow it.
    int flipMode = 0;
    char file[kValueSize];
    // This pass depends on line order, since a flip keyword affects only the FILES lines below it.
    for (const char* p = block; (p = Script::NextKeyword(p, end, key, sizeof key));) {
        if (!Uses(key, {"FILES", "FLIP_X", "FLIP_Y", "FLIP_NONE", "DIRECTION_OFFSET", "COLORKEY"})) continue;
        ReadValue(p, value);
        if (Is(key, "FILES")) {
            for (const char* v = value; *v;) {
                v = Token(v, file, sizeof file);
                while (*v == ',' || *v == ' ' || *v == '\t') ++v;
                if (!file[0]) continue;
                const std::string path = std::string(dir) + file + ".bmp";
                // Called even when no sheet was made, so that cells are still counted and the
                // preview can still be taken.
                LoadCell(&s, path.c_str(), flipMode);
            }
        } else if (Is(key, "FLIP_X")) {
            flipMode = 1;
        } else if (Is(key, "FLIP_Y")) {
            flipMode = 2;
        } else if (Is(key, "FLIP_NONE")) {
            flipMode = 0;
        } else if (Is(key, "DIRECTION_OFFSET")) {
            ReadInts(value, n, 1);
            s.directionOffset = Clamp32(n[0]);
        } else if (Is(key, "COLORKEY")) {
            s.colorKey = ReadHex(value);
        }
    }
    // Set after the whole block is read, so COLORKEY may stand anywhere in it and the last one
    // wins.
    if (s.surface) Graphics::SetColorKey(s.surface, Graphics::RGBTo16(s.colorKey));
    // Stored even without a sheet, so that frames naming it still find an index. The sheet's
    // reference passes to the stored entry.
    surfaces.push_back(s);
}

void Animation::LoadCell(AnimSurface* s, const char* picturePath, int flipMode) {
    const uint64_t cells = uint64_t(s->columns) * s->rows;
    // Also turns away a surface with zero columns, which would otherwise divide by zero further
    // down.
    if (s->cellsFilled >= cells) {
        LogPrintf("Animation '%s': surface '%s' is full, '%s' ignored\n", anmPath, s->name, picturePath);
        return;
    }
    // The cell is taken before the picture is loaded. A missing picture leaves its cell unfilled,
    // and the pictures after it keep the cell numbers the frames use.
    const uint32_t n = s->cellsFilled++;
    Bitmap picture;
    if (!picture.Load(picturePath, 1)) return;
    Bitmap pixels16(picture.width, picture.height, 16);
    if (pixels16.Empty() || !pixels16.ConvertFrom(picture)) return;
    // The first picture that loads becomes the preview, in its own format and unflipped.
    if (preview.Empty()) preview.Assign(picture);
    if (!s->surface) return;

    uint16_t* sheet = nullptr;
    int pitch = 0;
    if (!Graphics::LockSurface(s->surface, &sheet, &pitch)) return;
    // Cells fill row by row: with 4 columns, picture 5 goes to column 1 of row 1.
    const uint32_t col = n % s->columns, row = n / s->columns;
    const uint32_t pw = pixels16.width, ph = pixels16.height;
    // A picture smaller than its cell fills what it covers.
    const uint32_t w = s->cellWidth < pw ? s->cellWidth : pw;
    // A picture larger than its cell is cut to the cell's size.
    const uint32_t h = s->cellHeight < ph ? s->cellHeight : ph;
    const uint16_t* src = reinterpret_cast<const uint16_t*>(pixels16.pixels);
    for (uint32_t i = 0; i < h; ++i) {
        // The pitch is added to a 16-bit pointer, so it counts pixels, not bytes.
        uint16_t* dst = sheet + size_t(row * s->cellHeight + i) * size_t(pitch) + col * s->cellWidth;
        if (flipMode == 1) {
            const uint16_t* line = src + size_t(i) * pw;
            // Mirrors from the picture's right edge, not the cell's: a picture 40 wide in a cell
            // 32 wide shows its columns 39 down to 8.
            for (uint32_t j = 0; j < w; ++j) dst[j] = line[pw - 1 - j];
        } else {
            const uint32_t srcRow = flipMode == 2 ? ph - 1 - i : i;
            std::memcpy(dst, src + size_t(srcRow) * pw, w * sizeof(uint16_t));
        }
    }
    Graphics::UnlockSurface(s->surface);
}

void Animation::ParseSequence(const char* name, const char* block, const char* end) {
    AnimSequence q;
    CopyName(q.name, sizeof q.name, name, std::strlen(name));
    char key[64], value[kValueSize], tok[kValueSize];
    long n[3];
    bool warned = false;
    for (const char* p = block; (p = Script::NextKeyword(p, end, key, sizeof key));) {
        if (!Uses(key, {"FRAME", "DELAY", "GOTO", "EVENT"})) continue;
        ReadValue(p, value);
        if (Is(key, "FRAME")) {
            if (q.FrameCount() >= uint32_t(kAnimMaxFrames)) {
                if (!warned)
                    LogPrintf("Animation '%s': '%s' has more than %d frames\n", anmPath, q.name,
                              kAnimMaxFrames);
                // Keeps the message to one per sequence, however many frames are over the limit.
                warned = true;
                continue;
            }
            const char* rest = Token(value, tok, sizeof tok);
            ReadInts(rest, n, 2);
            AnimFrame& f = q.frames.emplace_back();
            // An unknown name gives -1; such a frame still takes its time but draws nothing.
            f.surface = FindSurface(tok);
            f.cell = Clamp32(n[0]);
            // A missing or zero delay takes the DELAY in force at this point: DELAY 100, FRAME a,0
            // and FRAME a,1,50 give 100 and 50.
            f.delay = n[1] != 0 ? uint32_t(n[1]) : uint32_t(q.delay);
        } else if (Is(key, "DELAY")) {
            ReadInts(value, n, 1);
            q.delay = Clamp32(n[0]);
        } else if (Is(key, "GOTO")) {
            // Kept as a name and looked up when the sequence ends, so it may point to a sequence
            // further down the script.
            Token(value, q.gotoName, sizeof q.gotoName);
        } else if (Is(key, "EVENT")) {
            // An event belongs to the FRAME above it; a second EVENT for that frame replaces the
            // first.
            if (q.frames.empty()) continue;
            const char* rest = Token(value, tok, sizeof tok);
            if (!tok[0]) continue;
            AnimFrame& f = q.frames.back();
            CopyName(f.eventName, sizeof f.eventName, tok, std::strlen(tok));
            ReadInts(rest, n, 3);
            for (int i = 0; i < 3; ++i) f.eventParams[i] = Clamp32(n[i]);
        }
        // LOOP and unknown keywords: nothing to do.
    }
    q.frames.shrink_to_fit();
    sequences.push_back(std::move(q));
}

int Animation::FindSurface(const char* name) const {
    if (!name) return -1;
    for (int i = 0; i < SurfaceCount(); ++i)
        if (Is(surfaces[size_t(i)].name, name)) return i;
    return -1;
}

// The search starts at 1, and 0 means not found. Of two sequences with one name, the first is
// found.
int Animation::FindSequence(const char* name) const {
    if (!name) return 0;
    for (int i = 1; i < SequenceCount(); ++i)
        if (Is(sequences[size_t(i)].name, name)) return i;
    return 0;
}

namespace {

// Within the limits a sequence or frame the script did not fill reads as
// zero: no frames, cell 0 of the first surface, no delay, no event.
constexpr AnimSequence kNoSequence{};
const AnimFrame kNoFrame{};

}  // namespace

// The reference points into the vector, so it holds only until the next Parse, Clear or Assign.
const AnimSequence& Animation::SequenceAt(int i) const {
    return i >= 0 && i < SequenceCount() ? sequences[size_t(i)] : kNoSequence;
}

const AnimFrame* Animation::CurrentFrame(const AnimState* st) const {
    // States are plain records of their users: never trust their indexes.
    if (!st || st->sequence < 0 || st->sequence >= kAnimMaxSequences || st->frame < 0 ||
        st->frame >= kAnimMaxFrames)
        return nullptr;
    const AnimSequence& q = SequenceAt(st->sequence);
    return uint32_t(st->frame) < q.FrameCount() ? &q.frames[size_t(st->frame)] : &kNoFrame;
}

// Returns 1 only when the sequence switches, by name or by GOTO; plain looping returns 0. The
// changed flag is 1 after any step or switch.
int Animation::Update(AnimState* st, const char* name, int useGameClock) {
    if (!st) return 0;
    const uint32_t now = useGameClock ? GameClock::Now() : plat::TicksMs();
    if (name) {
        const int s = FindSequence(name);
        // Passing the running sequence's name on every call does not restart it. After a GOTO has
        // moved on, though, passing the old name switches back.
        if (s != st->sequence) {
            st->changed = 1;
            st->sequence = s;
            st->frame = 0;
            st->frameStart = now;
            return 1;
        }
    }
    if (st->sequence < 0 || st->sequence >= kAnimMaxSequences || st->frame < 0 ||
        st->frame >= kAnimMaxFrames) {
        st->sequence = 0;  // a damaged state starts over
        st->frame = 0;
    }
    const AnimSequence& q = SequenceAt(st->sequence);
    const uint32_t delay = uint32_t(st->frame) < q.FrameCount() ? q.frames[size_t(st->frame)].delay : 0;
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (now - st->frameStart < delay) {
        st->changed = 0;
        return 0;
    }
    // Counts from now, and moves one frame per call, so lost time is not made up: with delay 100,
    // a call at 250 steps once and the next step is due at 350.
    st->frameStart = now;
    st->changed = 1;
    ++st->frame;
    if (uint32_t(st->frame) < q.FrameCount()) return 0;
    st->frame = 0;
    if (q.gotoName[0]) {
        st->sequence = FindSequence(q.gotoName);
        st->frameStart = now;
        return 1;
    }
    return 0;
}

void Animation::GetFrame(const AnimState* st, Surface** surface, RECT* rect) const {
    // Both results are emptied first, so every early return below means "draw nothing".
    if (rect) *rect = RECT{};
    if (surface) *surface = nullptr;
    const AnimFrame* f = CurrentFrame(st);
    if (!f || !rect || !surface || f->surface < 0 || f->surface >= SurfaceCount()) return;
    const AnimSurface& s = surfaces[size_t(f->surface)];
    if (!s.surface || s.columns == 0) return;
    int64_t cell = f->cell;
    // Each direction has its own run of cells: with offset 8, cell 3 in direction 2 becomes cell
    // 19. The sum is 64-bit so it cannot wrap back into the sheet.
    if (s.directionOffset != 0) cell += int64_t(st->direction) * s.directionOffset;
    // A cell outside the sheet (a negative direction, say) draws nothing.
    if (cell < 0 || uint64_t(cell) >= uint64_t(s.columns) * s.rows) return;
    // Cell 5 of a sheet with 4 columns of 32 by 48 cells gives left 32, top 48, right 64, bottom
    // 96; right and bottom lie just outside the cell.
    const uint64_t left = uint64_t(cell) % s.columns * s.cellWidth;
    const uint64_t top = uint64_t(cell) / s.columns * s.cellHeight;
    *surface = s.surface;
    rect->left = int(left);
    rect->top = int(top);
    rect->right = int(left + s.cellWidth);
    rect->bottom = int(top + s.cellHeight);
}

const char* Animation::GetEventName(const AnimState* st) const {
    const AnimFrame* f = CurrentFrame(st);
    // The flag makes an event show only until the next Update that stays on the frame, so a caller
    // asking after each Update sees it once per step.
    return (f && st->changed == 1) ? f->eventName : "";
}

int32_t Animation::GetEventParam(const AnimState* st, int i) const {
    const AnimFrame* f = CurrentFrame(st);
    return (f && st->changed == 1 && i >= 0 && i < 3) ? f->eventParams[i] : 0;
}

Animation& Animation::Assign(const Animation& src) {
    // Without this test, Clear would wipe the source along with the target.
    if (&src == this) return *this;
    Clear();
    preview.Assign(src.preview);
    std::memcpy(anmPath, src.anmPath, sizeof anmPath);
    std::memcpy(baseDir, src.baseDir, sizeof baseDir);
    bitmapWidth = src.bitmapWidth;
    bitmapHeight = src.bitmapHeight;
    walkSpeed = src.walkSpeed;
    width = src.width;
    height = src.height;
    colorKey = src.colorKey;
    surfaces = src.surfaces;
    // Sheets are shared, not copied. Each copy needs its own reference because each one releases
    // it in Clear.
    for (AnimSurface& s : surfaces)
        if (s.surface) s.surface->AddRef();
    sequences = src.sequences;
    // Keeps the empty entry 0 in place even if the source has none.
    if (sequences.empty()) sequences.resize(1);
    return *this;
}
