#pragma once
// Bubbles: the shot and its arc, the capture of a monster, floating on the
// level's wind, the escape of a held monster, popping with the combo score
// and the chain pops between floating bubbles.

#include "play/Play.h"

struct Bubble;
struct Creature;

// The chain-pop tables, by popChain; a longer chain keeps the last entry.
constexpr int kPopChainEntries = 8;
extern const int PopKinds[kPopChainEntries];
extern const int PopScores[kPopChainEntries];
// The particle kind the boss's burst shows: the warm (amber) spark, the
// reddest of the kinds that fall as a burst does.
constexpr int kBossBurstKind = 4;

namespace Game {
// The hero's bubble shot from (x, y).
void ShootBubble(Play p, Creature& hero, float x, float y);
void UpdateBubbles(Play p);
// A bubble popped by hero 1 or 2 (0: no score, no effect).
void PopBubble(Play p, Bubble& bubble, int hero, int alone);
// A closing bubble's "ToRetort" has ended: its monster is inside, or breaks it.
void FinishCapture(Play p, Bubble& bubble);
}  // namespace Game
