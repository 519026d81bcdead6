// Bubbles: only what the play update calls so far; shooting, floating,
// capturing and popping come with the bubbles' own rules.

#include "play/Stage.h"
#include "play/actors/ActorRules.h"

namespace Game {
void UpdateBubbles(Play) {}
void PopBubble(Play, Bubble& bubble, int byKind, int) {
    bubble.action = ACT_BUBBLE_POP;
    bubble.hero = uint8_t(byKind);
}
}  // namespace Game
