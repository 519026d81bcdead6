#pragma once
// The pictures only the castle's stages ask for: the glazed ice floor of
// the cellars ("Elements\Walls\Ice.bmp") and the boss's nests
// ("Elements\Back\Nest.bmp" with its alpha picture).

#include <string>

namespace pic {
// False when a file could not be written.
bool DrawStagePictures(const std::string& outDir);
}  // namespace pic
