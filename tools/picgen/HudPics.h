#pragma once
// The HUD's pictures: the panel "panel\panel.bmp" with its anchors
// "Panel\panel.frm", the faces' and icons' animation "Panel\Panel.anm", and
// the digit fonts "Sprites\digits.pcx" with "Sprites\digits.frm".

#include <string>

namespace pic {
// False when a file could not be written.
bool DrawHudPictures(const std::string& outDir, const std::string& fontsDir);
}  // namespace pic
