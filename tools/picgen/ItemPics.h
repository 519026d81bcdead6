#pragma once
// The bonus items' pictures: "Animation\Items\Item_NNN.ANM" with two cells
// each for every item number up to 110 that no other drawing makes: the
// food, the prizes, the stage items, the awards and the secret key.

#include <string>

namespace pic {
// False when a file could not be written.
bool DrawItemPictures(const std::string& outDir);
}  // namespace pic
