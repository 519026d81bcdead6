#pragma once
// The creatures' and bubbles' pictures and their animation scripts:
// "Animation\Creatures\<kind>\Animation.anm" for the heroes and the demo's
// monsters, "Animation\Retorts\Animation.anm" for the bubbles and the
// level-start animation; the hazards' sprites "Sprites\Fire", "Ice" and
// "WaterStream".

#include <string>

namespace pic {
// False when a file could not be written.
bool DrawCreaturePictures(const std::string& outDir);
}  // namespace pic
