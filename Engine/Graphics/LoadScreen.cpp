/*
 * Paints a loading picture while data loads and shows progress as files read against the count
 * that an earlier run saved. BeginLoading reads that count, resets the counter, builds the screen
 * and only then installs the load callback; EndLoading saves the new count, removes the callback
 * and frees the picture and bar. In between, every fourth counted file makes the callback redraw,
 * flip and look for a waiting quit. Title, texts, logos and empty cells are drawn once into the
 * background surface, so a repaint only adds the filled cells and the eyes. All of this shares the
 * one LoadScreenInstance.
 */
#include "Engine/Graphics/LoadScreen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/IniFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/SafeFile.h"
#include "Engine/Core/Settings.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Graphics/Bitmap.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"
#include "platform/Platform.h"

const uint32_t ProgressCellColours[6] = {0xFF1010, 0x10FF10, 0x1010FF, 0xFF10FF, 0x10FFFF, 0xFFFF10};

LoadScreen LoadScreenInstance;
// The bar is 16 cells of 32 pixels, 512 in all, so x = (800 - 512) / 2 = 144 centres it on an 800
// pixel wide picture.
const ProgressPos LoadingProgressPos = {144, 530};

namespace {

constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint8_t kBarAlphaThreshold = 160;
// Paired by index with kEyeNames; Update draws eye i at kEyePos[i].
const int kEyePos[3][2] = {{188, 141}, {177, 179}, {696, 490}};
constexpr char kEyeNames[3][8] = {"Blink0", "Blink1", "Blink2"};

// A blit of the rectangle from of src at (x, y), clipped to the target.
// Logo places come from a data file: clip in 64 bits so that none overflows.
void BlitClipped(Surface* target, int x, int y, Surface* src, const RECT& from, unsigned flags) {
    if (!target || !src) return;
    int64_t left = from.left, top = from.top, right = from.right, bottom = from.bottom, dx = x, dy = y;
    // A negative target position moves the source edge instead: x = -10 with left = 0 gives left =
    // 10 and dx = 0.
    if (dx < 0) left -= dx, dx = 0;
    if (dy < 0) top -= dy, dy = 0;
    // For a target 800 wide, a 32 pixel cell at 790 would end at 822, so right becomes left + 10.
    // A position wholly outside leaves right at or below left, and the test below drops the blit.
    if (dx + (right - left) > target->Width()) right = left + target->Width() - dx;
    if (dy + (bottom - top) > target->Height()) bottom = top + target->Height() - dy;
    if (left >= right || top >= bottom) return;
    RECT r{int(left), int(top), int(right), int(bottom)};
    target->BltFast(int(dx), int(dy), src, &r, flags);
}

RECT Whole(const Surface* s) { return RECT{0, 0, s->Width(), s->Height()}; }

// Splits "a, b, c" at commas and blanks into at most n tokens.
int SplitList(const char* s, std::string* out, int n) {
    // Runs of separators count as one, so "tip, 10,,20" gives three tokens and a field cannot be
    // left blank in the middle. Tokens not found leave their strings untouched, which the callers
    // read as 0 through atoi and ParseHex.
    int got = 0;
    while (*s && got < n) {
        while (*s == ',' || *s == ' ' || *s == '\t') ++s;
        if (!*s) break;
        const char* e = s;
        while (*e && *e != ',' && *e != ' ' && *e != '\t') ++e;
        out[got++].assign(s, size_t(e - s));
        s = e;
    }
    return got;
}

// A progress file's name as a path under the data base directory, or empty
// when it must not be written: names from data may not be absolute or climb.
std::string ProgressPath(const char* name) {
    if (!name || !*name) return {};
    std::string p(name);
    for (char& c : p)
        if (c == '\\') c = '/';
    bool bad = p[0] == '/' || p.find(':') != std::string::npos;
    size_t start = 0;
    while (!bad && start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        std::string part = p.substr(start, end - start);
        // Windows ignores blanks and dots at the end of a name, so they are stripped before the
        // comparison: ".. " and "..." both shrink to ".." and are refused.
        while (!part.empty() && (part.back() == ' ' || part.back() == '.') && part != "." && part != "..")
            part.pop_back();
        if (part == "..") bad = true;
        start = end + 1;
    }
    if (bad || p.back() == '/') {
        LogPrintf("Progress file '%s' refused: not a relative name inside the game\n", name);
        return {};
    }
    // Use the spelling of what exists already (names match in any case).
    std::string found;
    if (DataResolveLoosePath(DataSources.baseDirectory, name, found)) return found;
    const size_t slash = p.rfind('/');
    // The file may not exist yet while its directory does. For "Data/x.ini" only "Data" is looked
    // up, and "/x.ini" is appended to the spelling found.
    if (slash != std::string::npos) {
        std::string dir = p.substr(0, slash), dirFound;
        if (DataResolveLoosePath(DataSources.baseDirectory, dir.c_str(), dirFound))
            return dirFound + p.substr(slash);
    }
    return DataSources.baseDirectory.empty() ? p : DataSources.baseDirectory + "/" + p;
}

void WriteProgressFile(const char* name, int count) {
    const std::string path = ProgressPath(name);
    if (path.empty()) return;
    std::error_code ec;
    const std::filesystem::path fp(path);
    // An error here is dropped on purpose of the flow below: the write that follows decides the
    // outcome and logs it.
    if (fp.has_parent_path()) std::filesystem::create_directories(fp.parent_path(), ec);
    char text[16];
    // The longest int with its dot and terminator takes 13 bytes, so 16 are enough. BeginLoading
    // reads the number back with strtol, which stops at the dot.
    const int n = std::snprintf(text, sizeof text, "%d.", count);
    std::string error;
    if (n <= 0 || !WriteFileWhole(path, text, size_t(n), true, &error))
        LogPrintf("Progress file '%s' cannot be written: %s\n", name, error.c_str());
}

// A picture converted to 32 bits, or empty when missing.
void Load32(Bitmap& b, const char* fmt, int design) {
    char path[64];
    std::snprintf(path, sizeof path, fmt, design);
    if (b.Load(path, 1)) b.ChangeDepth(32);
}

// Works on a copy, because several cells share one design and each is tinted with its own colour.
// The key written into the pixels by To16WithKey must be the one set on the surface, or the
// cut-out parts would show as magenta. The caller owns the result; null means the cell is not
// drawn.
Surface* MakeCell(const Bitmap& picture, const Bitmap& alpha, const Bitmap* mask, uint32_t colour) {
    if (picture.Empty() || alpha.Empty()) return nullptr;
    Bitmap cell(picture);
    cell.SetAlphaFrom(alpha);
    if (mask && !mask->Empty()) cell.Colorize(*mask, colour);
    if (!cell.To16WithKey(kMagenta, kBarAlphaThreshold)) return nullptr;
    Surface* s = nullptr;
    if (!Graphics::SurfaceFromBitmap(&cell, &s, 0) || !s) return nullptr;
    Graphics::SetColorKey(s, Graphics::RGBTo16(kMagenta));
    return s;
}

}  // namespace

// Reads "FF8000" as 16744448. A value above 0x7FFFFFFF comes back negative, and callers cast it to
// uint32_t to recover the bits.
int32_t ParseHex(const char* text) {
    if (!text) return 0;
    unsigned v = 0;
    if (std::sscanf(text, "%x", &v) != 1) return 0;
    return int32_t(v);
}

// ---- the bar ------------------------------------------------------------------

ProgressBar::~ProgressBar() { Release(); }

// Runs from the destructor, at the start of Build and at the end of a phase, so it has to cope
// with a bar that is already released. Clearing built turns both draw methods into no-ops until
// the next Build.
void ProgressBar::Release() {
    SafeRelease(line);
    for (int i = 0; i < kCells; ++i) {
        SafeRelease(full[i]);
        SafeRelease(empty[i]);
    }
    built = 0;
}

void ProgressBar::Build() {
    Release();
    if (Graphics::LoadSurface("Progress\\Line.bmp", &line, 1) && line)
        Graphics::SetColorKey(line, Graphics::RGBTo16(0x000000));
    struct Design {
        Bitmap picture, alpha, mask, empty, emptyAlpha;
    } designs[3];
    for (int d = 0; d < 3; ++d) {
        // For d = 1 the five names are 001.bmp, 001a.bmp, 001m.bmp, 001-empty.bmp and
        // 001-emptya.bmp.
        Load32(designs[d].picture, "Progress\\%03d.bmp", d);
        Load32(designs[d].alpha, "Progress\\%03da.bmp", d);
        Load32(designs[d].mask, "Progress\\%03dm.bmp", d);
        Load32(designs[d].empty, "Progress\\%03d-empty.bmp", d);
        Load32(designs[d].emptyAlpha, "Progress\\%03d-emptya.bmp", d);
    }
    for (int i = 0; i < kCells; ++i) {
        // One draw picks the design for both the full and the empty picture of a cell, so the
        // filled cell lies exactly over its own empty one. The 3 and the 6 must match the sizes of
        // designs and ProgressCellColours.
        const Design& d = designs[PortableRand() % 3];
        const uint32_t colour = ProgressCellColours[PortableRand() % 6];
        full[i] = MakeCell(d.picture, d.alpha, &d.mask, colour);
        empty[i] = MakeCell(d.empty, d.emptyAlpha, nullptr, 0);
    }
    built = 1;
}

void ProgressBar::DrawEmpty(int x, int y, Surface* target) {
    if (!built || !target) return;
    for (int i = 0; i < kCells; ++i) {
        const int cx = x + kCellWidth * i;
        if (line) BlitClipped(target, cx, y, line, Whole(line), DDBLTFAST_SRCCOLORKEY);
        if (empty[i]) BlitClipped(target, cx, y, empty[i], Whole(empty[i]), DDBLTFAST_SRCCOLORKEY);
    }
}

void ProgressBar::DrawFilled(int x, int y, float fraction, Surface* target) {
    if (!built || !target) return;
    if (!(fraction > 0.f)) fraction = 0.f;  // also NaN
    if (fraction > 1.f) fraction = 1.f;
    // A fraction of 0.4 gives p = 204, so n = 6 whole cells and r = 12, which shows the bottom 24
    // rows of the seventh cell.
    const int p = int(fraction * 512.f);
    const int n = p / 32, r = p % 32;
    for (int i = 0; i < n && i < kCells; ++i)
        if (full[i])
            BlitClipped(target, x + kCellWidth * i, y, full[i], Whole(full[i]), DDBLTFAST_SRCCOLORKEY);
    // At fraction 1, n is 16 and r is 0; the n < kCells test also keeps full[n] inside the array.
    if (r > 0 && n < kCells && full[n]) {
        const int h = full[n]->Height();
        const int rows = 2 * r < h ? 2 * r : h;
        // Source and target start equally far down, so the cell's bottom edge stays put: with h =
        // 64 and rows = 24, rows 40 to 63 land at y + 40.
        BlitClipped(target, x + kCellWidth * n, y + h - rows, full[n], RECT{0, h - rows, full[n]->Width(), h},
                    DDBLTFAST_SRCCOLORKEY);
    }
}

// ---- the screen -----------------------------------------------------------------

void LoadScreen::InitSurface() {
    eyes.Load("Animation\\Misc\\", "Animation\\Misc\\Eyes.anm");
    for (int i = 0; i < 3; ++i) {
        eyeStates[i] = AnimState{};
        eyes.Update(&eyeStates[i], kEyeNames[i], 0);
        eyeStates[i].direction = PortableRand() % 2;
    }

    // Starts at 0, so the first phase shows Loading1.jpg and the second Loading0.jpg. Update draws
    // the eyes only when this is 0, since their positions belong to that picture.
    pictureToggle = (pictureToggle + 1) % 2;
    char path[64];
    std::snprintf(path, sizeof path, "Pics\\Loading%d.jpg", pictureToggle);
    SafeRelease(background);
    Graphics::LoadSurface(path, &background, 1);

    if (progressOn) {
        progressBar.Build();
        // The empty cells become part of the background, so Update need not draw them again.
        progressBar.DrawEmpty(LoadingProgressPos.x, LoadingProgressPos.y, background);
    }

    if (background) {
        uint16_t* pixels = nullptr;
        int pitch = 0;
        if (Graphics::LockSurface(background, &pixels, &pitch)) {
            Font& font = Fonts[0];
            font.SetClip(RECT{0, 0, 800, 600});
            font.SetAntialias(2, 0);
            font.SetTarget(pixels, pitch, background->Width(), background->Height());
            font.SetSize(40);
            // A title 300 pixels wide starts at (800 - 300) / 2 = 250. The black copy goes first,
            // 2 pixels right and down, and serves as a shadow under the white one.
            const int w = Font::TextWidthW(&font, u"%s", title);
            const int x = (800 - w) / 2;
            Font::PrintW(&font, x + 2, 252, 0x000000, u"%s", title);
            Font::PrintW(&font, x, 250, 0xFFFFFF, u"%s", title);

            IniFile ini("Pics\\Loading.ini");
            char key[16], value[512];
            for (int i = 0; i < 10; ++i) {
                std::snprintf(key, sizeof key, "Text%d", i);
                // The list ends at the first missing or empty key: with Text0, Text1 and Text3
                // present, only the first two are drawn. The fields are text name, x, y, size and
                // hexadecimal colour.
                if (!ini.GetString("Settings", key, "", value, int(sizeof value)) || !value[0]) break;
                std::string f[5];
                SplitList(value, f, 5);
                const int size = std::atoi(f[3].c_str());
                font.SetSize(size);
                if (font.GetSize() != size)
                    LogPrintf("Pics\\Loading.ini: %s size %d out of range, drawn at %d\n", key, size,
                              font.GetSize());
                Font::PrintW(&font, std::atoi(f[1].c_str()), std::atoi(f[2].c_str()),
                             uint32_t(ParseHex(f[4].c_str())), u"%s", Texts.GetText(f[0].c_str()));
            }
            // The pixel pointer holds only while the surface is locked, so the font lets go of it
            // before the unlock. The logos are blits and come after it.
            font.SetTarget(nullptr, 0, 0, 0);
            Graphics::UnlockSurface(background);

            for (int i = 0; i < 10; ++i) {
                std::snprintf(key, sizeof key, "Logo%d", i);
                if (!ini.GetString("Settings", key, "", value, int(sizeof value)) || !value[0]) break;
                std::string f[4];
                SplitList(value, f, 4);
                Surface* logo = nullptr;
                // A logo that fails to load is passed over and the following ones are still tried,
                // unlike a missing key, which ends the list.
                if (!Graphics::LoadSurface(f[0].c_str(), &logo, 0) || !logo) continue;
                Graphics::SetColorKey(logo, Graphics::RGBTo16(uint32_t(ParseHex(f[3].c_str()))));
                BlitClipped(background, std::atoi(f[1].c_str()), std::atoi(f[2].c_str()), logo, Whole(logo),
                            DDBLTFAST_SRCCOLORKEY);
                SafeRelease(logo);
            }
        }
        BlitClipped(Graphics::DrawTarget(), 0, 0, background, Whole(background), DDBLTFAST_NOCOLORKEY);
    }
}

void LoadScreen::Release() {
    SafeRelease(background);
    progressBar.Release();
}

int LoadScreen::Update() {
    Surface* target = Graphics::DrawTarget();
    if (!target) return 1;
    // The whole picture is repainted first, which wipes the eyes of the previous frame.
    if (background) BlitClipped(target, 0, 0, background, Whole(background), DDBLTFAST_NOCOLORKEY);
    if (progressOn) {
        // Keeps the division below from dividing by zero. With 30 of 120 files the fraction is
        // 0.25, which fills 4 cells; more files than expected just leave the bar full.
        if (expectedTotal == 0) expectedTotal = 1;
        progressBar.DrawFilled(LoadingProgressPos.x, LoadingProgressPos.y,
                               float(filesLoaded) / float(expectedTotal), target);
    }
    if (progressOn && pictureToggle == 0) {
        for (int i = 0; i < 3; ++i) {
            eyes.Update(&eyeStates[i], kEyeNames[i], 0);
            Surface* sheet = nullptr;
            RECT r;
            eyes.GetFrame(&eyeStates[i], &sheet, &r);
            if (sheet) BlitClipped(target, kEyePos[i][0], kEyePos[i][1], sheet, r, DDBLTFAST_SRCCOLORKEY);
        }
    }
    return 1;
}

// ---- phases -----------------------------------------------------------------------

void BeginLoading(const char* progressFile, const char16_t* title) {
    LoadScreen& s = LoadScreenInstance;
    if (progressFile) {
        s.progressOn = 1;
        FileBuffer f = DataLoadFile(progressFile);
        // The reset comes after the progress file is read, so that this read is not part of the
        // phase's count.
        DataResetLoadCount();
        s.expectedTotal = 1;
        if (f) {
            const long n = std::strtol(f, nullptr, 10);
            // A missing, unreadable or non-positive count becomes 1, so the bar of a first run is
            // full as soon as one file is counted.
            s.expectedTotal = n > 0 ? uint32_t(n) : 1;
            DataFreeFile(f);
        }
    } else {
        s.progressOn = 0;
    }
    s.filesLoaded = 0;
    size_t n = 0;
    // Copies at most 255 units, leaving room for the terminator in title[256]; a null title gives
    // an empty one.
    if (title)
        for (; title[n] && n < 255; ++n) s.title[n] = title[n];
    s.title[n] = 0;
    s.InitSurface();
    // Installed last, so that a redraw does not start from files loaded while InitSurface is still
    // building the screen.
    DataSetLoadCallback(LoadingFileCallback);
}

namespace {

// A quit that arrives during a load waits this long for the load to end and
// the main loop to serve it with the whole shutdown; a load still running
// then is cut short.
constexpr uint32_t kQuitGraceMs = 750;

}  // namespace

// The first call that sees a quit only notes the time. If that is at 10000 ms, a call at 10749
// does nothing and one at 10750 runs quitSlot. When no quit is pending any more the mark is
// cleared, so a later one gets its full wait.
void LoadingCheckQuit() {
    LoadScreen& s = LoadScreenInstance;
    if (!plat::QuitPending()) {
        s.quitSeen = false;
    } else if (!s.quitSeen) {
        s.quitSeen = true;
        s.quitSeenAt = plat::TicksMs();
    } else if (plat::TicksMs() - s.quitSeenAt >= kQuitGraceMs && s.quitSlot) {
        s.quitSlot();
    }
}

void LoadingFileCallback(const char*, int) {
    LoadScreen& s = LoadScreenInstance;
    s.filesLoaded = uint32_t(DataGetLoadCount());
    // Repaints at counts 4, 8, 12 and so on, which limits the time spent on drawing and flipping.
    // The quit check shares this rhythm, so one very long file needs its reader to call
    // LoadingCheckQuit itself.
    if (s.filesLoaded % 4 == 0) {
        s.Update();
        DXFlip(Settings.VSync);
        LoadingCheckQuit();
    }
}

void EndLoading(const char* progressFile) {
    // A phase that read 137 files stores "137.", and its next run takes 137 as expectedTotal.
    if (progressFile) WriteProgressFile(progressFile, DataGetLoadCount());
    DataSetLoadCallback(nullptr);
    SafeRelease(LoadScreenInstance.background);
    LoadScreenInstance.progressBar.Release();
}
