/*
 * Passes play's requests to the menus layer through the function pointers in PlayMenus, and builds
 * the in-game messages on top of them. An empty slot yields an empty handle or 0, so callers need
 * no check of their own.
 */
#include "play/MenuSlots.h"

#include "play/Messages.h"

PlayMenuSlots PlayMenus;

namespace Menus {
ProcessHandle Open(MenuId id) { return PlayMenus.Open ? PlayMenus.Open(id) : ProcessHandle{}; }
int IsOpen(MenuId id) { return PlayMenus.IsOpen ? PlayMenus.IsOpen(id) : 0; }
void Close(MenuId id) {
    if (PlayMenus.Close) PlayMenus.Close(id);
}
ProcessHandle ShowMessage(const MessageLook& message) {
    return PlayMenus.ShowMessage ? PlayMenus.ShowMessage(message) : ProcessHandle{};
}
}  // namespace Menus

namespace Messages {

ProcessHandle Show(MessageKind kind, ProcessHandle previous) {
    // Texts held in place, not pointed at: the table is read-only data.
    struct Look {
        // The arrays must hold the closing zero too: "SlideTY" fills all 8 bytes.
        char key[16];
        int textSize;
        int x, y;
        char appear[8], disappear[8];
    };
    // Indexed by MessageKind, so the rows must follow the enum's order.
    static const Look kLooks[] = {
        {"Press_any_key", 32, 400, 300, "SlideTY", "SlideYB"},
        {"Hurry_up", 32, 400, 300, "SlideTY", "SlideYB"},
        {"P2_join", 18, 520, 585, "SlideRX", "SlideXL"},
        {"P2_join", 18, 280, 585, "SlideLX", "SlideXR"},
    };
    // previous is a copy: the caller's own handle keeps the old Id until it stores the result.
    Kill(previous);
    const Look& s = kLooks[int(kind)];
    return Menus::ShowMessage(MessageLook{s.key, s.textSize, s.x, s.y, s.appear, s.disappear});
}

void Kill(ProcessHandle& handle) {
    if (handle.Id != 0) KillProcess(handle);
    handle = ProcessHandle{};
}

int Running(const ProcessHandle& handle) { return handle.Id != 0 && FindProcess(handle) != nullptr; }

}  // namespace Messages
