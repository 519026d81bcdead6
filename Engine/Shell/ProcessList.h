#pragma once
// The F2 overlay: the running processes listed over whatever the frame drew.

// Toggles the overlay on F2 and draws it while it is on; the frame step
// calls it after the processes rendered.
void RenderProcessList();
