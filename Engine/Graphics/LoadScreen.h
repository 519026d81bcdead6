#pragma once
// The loading screen: while the engine, an episode or a level loads, the
// data layer's load callback repaints a loading picture with its title,
// texts and logos, three blinking eyes and a 16-cell progress bar, and
// presents it every fourth file read. The bar calibrates itself: each phase
// writes how many files it read into its own progress file, and the next
// run of that phase measures itself against the number.
//
// The loading screen is never the current screen: it draws straight onto
// the draw target while the caller's screen stays current.

#include <cstdint>

#include "Engine/Core/Screen.h"
#include "Engine/Graphics/Animation.h"
#include "Engine/Graphics/Surface.h"

// The 16 cells of 32x64 pixels; also the boss's health bar.
class ProgressBar {
public:
    static constexpr int kCells = 16;
    static constexpr int kCellWidth = 32;
    static constexpr int kCellHeight = 64;

    Surface* full[kCells] = {};
    Surface* empty[kCells] = {};
    Surface* line = nullptr;  // drawn under every empty cell, keyed on black
    int built = 0;

    ProgressBar() = default;
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Release();
    // Each cell takes a random design (of three) and colour (of six).
    // Missing pictures are logged; their cells stay empty and are skipped.
    void Build();
    void DrawEmpty(int x, int y, Surface* target);
    // fraction is clamped to 0..1 and drawn in 512 steps: whole cells from
    // the left, the next one filling from its bottom 2 rows at a time.
    void DrawFilled(int x, int y, float fraction, Surface* target);
};

// The cell colours, 0xRRGGBB.
extern const uint32_t ProgressCellColours[6];

class LoadScreen : public Screen {
public:
    Surface* background = nullptr;
    int progressOn = 0;
    uint32_t filesLoaded = 0;
    uint32_t expectedTotal = 1;
    char16_t title[256] = u"loading_engine";
    int pictureToggle = 0;  // 1, 0, 1, ... from one phase to the next
    Animation eyes;
    AnimState eyeStates[3];
    ProgressBar progressBar;
    // Called from the callback when a quit has waited 750 ms and the load
    // still runs: a load cannot be left halfway, so the shell fills it with
    // its quick exit. A load that ends sooner leaves the quit to the main
    // loop. Null: the quit always waits for the end of the load.
    void (*quitSlot)() = nullptr;
    bool quitSeen = false;  // a quit is waiting, since quitSeenAt (ms)
    uint32_t quitSeenAt = 0;

    void OnChar(uint8_t) override {}
    const char* GetName() override { return "LoadScreen"; }
    // Loads the eyes and the next picture and draws the title, texts, logos
    // and (with a progress file) the empty bar onto it.
    void InitSurface() override;
    void Release() override;
    int OnDisplay(Screen*, int) override { return 1; }
    // Repaints the picture, the filled bar and the eyes onto the draw target.
    int Update() override;
};

extern LoadScreen LoadScreenInstance;
struct ProgressPos {
    int x, y;
};
extern const ProgressPos LoadingProgressPos;  // (144, 530)

// Starts a loading phase. progressFile (a data name such as
// "Data\engine_progress.ini", or null) calibrates the bar; title is the
// localized text shown centred.
void BeginLoading(const char* progressFile, const char16_t* title);
// Ends it; with a progress file, writes the phase's file count as "%d.".
// A name that is absolute or climbs out with ".." is refused; a file that
// cannot be written is skipped (both logged).
void EndLoading(const char* progressFile);
// The data layer's load callback during a phase.
void LoadingFileCallback(const char* buffer, int size);
// The look at a waiting quit (LoadScreen::quitSlot), for a reader that works long inside one
// file (it calls this every so many entries).
void LoadingCheckQuit();

// The hexadecimal number at the start of text ("0x" optional), 0 when none.
int32_t ParseHex(const char* text);
