#include "play/Tips.h"

namespace Tips {
void Load() {}
void Trigger(const char*) {}
void Update() {}
void Hide() {}
}  // namespace Tips
