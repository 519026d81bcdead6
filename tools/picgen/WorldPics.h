#pragma once
// The pictures of the demo episode's world: element pictures and animation
// cells (Elements\<group>\), item animation cells (Animation\Items\) and the
// episode's preview (Levels\Castle\image.jpg), in the loading screen's
// colours: a dusk sky, purple castle stone, moss, gold and bubble cyan.

#include <string>

namespace pic {
// Writes every picture below outDir (the data tree without "Data\").
// False when a file could not be written.
bool DrawWorldPictures(const std::string& outDir);
}  // namespace pic
