#pragma once
// One line of help text at the bottom centre of the screen.

// Closes the shown tooltip; a non-empty text then shows a new one.
void ShowTooltip(const char16_t* text);
