#include "Engine/Interface/Tooltip.h"

// The tooltip process comes with the menu runner; until then nothing shows.
void ShowTooltip(const char16_t*) {}
