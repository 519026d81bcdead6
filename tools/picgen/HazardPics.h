#pragma once
// The special bubbles' cells (water, lightning, fire, ice and the six
// letters) for the bubbles' sheet, and the hazards' sprites "Sprites\Fire",
// "Ice" and "WaterStream" with their frame lists.

#include <string>

#include "PicWriter.h"

namespace pic {
// A 48 x 48 cell keyed on magenta: special 1 water, 2 lightning, 3 fire,
// 5 ice; phase 0 or 1 of its two-frame shimmer.
Image SpecialBubbleCell(int special, int phase);
// The letter bubble of letter 0..5 ("WOBBLE").
Image LetterBubbleCell(int letter);
// False when a file could not be written.
bool DrawHazardSprites(const std::string& outDir);
}  // namespace pic
