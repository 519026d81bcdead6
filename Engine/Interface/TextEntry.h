#pragma once
// Typing into edit and password controls.

#include <cstdint>

// Text entry processes alive; while non-zero the menu inputs and the
// controls' hotkeys are off.
extern int32_t StringEditorCount;
// The longest text an entry lets the user type.
extern int32_t EditMaxLength;
