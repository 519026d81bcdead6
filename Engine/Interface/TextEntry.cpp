#include "Engine/Interface/TextEntry.h"

int32_t StringEditorCount = 0;
int32_t EditMaxLength = 15;
