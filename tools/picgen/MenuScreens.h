#pragma once
// The menu screens' own pictures: the background that drifts and tiles
// behind every menu ("Menu\Back.jpg") and the mouse pointer with its
// clicked look ("Menu\Mouse.bmp", "Menu\MouseClick.bmp", keyed on magenta).

#include <string>

namespace pic {

// Writes them under outDir; false when a file could not be written.
bool WriteMenuScreens(const std::string& outDir);

}  // namespace pic
