/*
 * Flips a flag in Processes when F2 goes down and, while it is set, prints the lines from
 * ProcessListLayout into the locked draw target.
 */
#include "Engine/Shell/ProcessList.h"

#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"
#include "platform/KeyCodes.h"

namespace {

// Font 0 at 13 pixels, hard edges, cyan, over whatever was drawn.
void DrawProcessList() {
    Surface* target = Graphics::DrawTarget();
    uint16_t* pixels = nullptr;
    int pitch = 0;
    if (!target || !Graphics::LockSurface(target, &pixels, &pitch)) return;
    Font& font = Fonts[0];
    font.SetTarget(pixels, pitch, target->Width(), target->Height());
    font.SetClip(RECT{0, 0, 800, 600});
    font.SetSize(13);
    font.SetAntialias(0, 0);
    for (const ProcessListLine& line : ProcessListLayout())
        Font::Print(&font, line.x, line.y, 0x00FFFF, "%s", line.text.c_str());
    // The pixel pointer is good only under the lock, so the shared font drops it before the
    // unlock.
    font.SetTarget(nullptr, 0, 0, 0);
    Graphics::UnlockSurface(target);
}

}  // namespace

void RenderProcessList() {
    // Flipped before the test below, so a press taking 0 to 1 draws in this same frame.
    if (Input::KeysPressed[DIK_F2]) Processes.ShowProcessList ^= 1;
    if (Processes.ShowProcessList) DrawProcessList();
}
