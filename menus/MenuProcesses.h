#pragma once
// The processes that run beside the menus on the active list: the drifting,
// endlessly tiled background, the mouse cursor drawn over everything, and
// the process that shows one in-game message control until it is killed.

#include "Engine/Core/Process.h"

class Control;
class Surface;

// The background and the cursor are opened, found and closed by their ids
// (MenuId::Background, MenuId::Cursor) through the menus' factory; the
// active list is where they live.

class RenderBackground : public Process {
public:
    static constexpr int kPictureWidth = 800;
    static constexpr int kPictureHeight = 600;

    float x = 0, y = 0;
    float xSpeed = 0.5f, ySpeed = 0.15f;
    int xBound = 2400, yBound = 600;
    Surface* picture = nullptr;

    // Closes the background that ran before.
    RenderBackground();
    ~RenderBackground() override;
    int OnActivate() override;
    int OnDeactivate() override;
    int Update() override;
    void Render() override;

    // The four places the picture is drawn at for offsets x, y.
    struct Tile {
        int x, y;
    };
    static void Tiles(int ix, int iy, Tile out[4]);
};

class RenderCursor : public Process {
public:
    static constexpr float kClickSeconds = 0.3f;

    int width = 0, height = 0;
    Surface* normal = nullptr;
    Surface* click = nullptr;
    float clickTime = 0;

    RenderCursor();
    ~RenderCursor() override;
    int OnActivate() override;
    int OnDeactivate() override;
    int Update() override;
    void Render() override;
    // The picture drawn now: the click one while its time runs.
    Surface* Current() const { return clickTime > 0 ? click : normal; }

private:
    void ReleasePictures();
};

class MessageProcess : public Process {
public:
    Control* control;
    ProcessHandle appearHandle;
    ProcessHandle renderHandle;

    // Takes the prepared control.
    explicit MessageProcess(Control* shown);
    ~MessageProcess() override;
    int Update() override { return 1; }
};
