#pragma once
// The pictures of the menu controls: buttons, fields, the slider's track
// and jog, and the check box, in "Menu\Controls\" of the data tree.

#include <string>

namespace pic {

// Writes them under outDir; false when a file could not be written.
bool WriteMenuArt(const std::string& outDir);

}  // namespace pic
