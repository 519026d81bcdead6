#pragma once
// Special bubbles and what they leave: the letter and hazard bubbles that
// come in through the vents, the water streams that run along the floors
// and wash monsters away, the fire and ice cells that fall and spread, the
// lightning kill, the particle burst and the letters' fireworks.

#include <cstdint>

#include "play/Play.h"

struct Bubble;
struct Creature;
struct WaterStream;
enum BubbleSpecial : uint8_t;

namespace Bubbles {
// A special bubble (water, lightning, fire, letter or ice) comes in through
// a vent, or at one of the stage's special places.
void SpawnSpecial(Play p, BubbleSpecial kind, int letter);
// An empty bubble popped by hero 1 or 2: its sound, count and hazard.
void ReleaseSpecial(Play p, Bubble& bubble, int hero);
}  // namespace Bubbles

namespace WaterStreams {
// The move of a stream whose head falls a row.
constexpr int kStreamFalls = 128;
// A stream from the pixel (x, y) flowing right (direction 1) or left.
void Start(Stage& stage, int x, int y, int direction, int heroKind);
// The trail follows the head, which moves 0 left, 1 right or falls.
void Step(WaterStream& stream, int move);
}  // namespace WaterStreams

// A cell at (column, row) that spreads toward direction (1 right) spread
// more times, for life frames.
namespace FireHazards {
void Add(Stage& stage, int column, int row, int direction, int spread, int life);
}
namespace IceHazards {
void Add(Stage& stage, int column, int row, int direction, int spread, int life);
}

namespace Game {
// Letter bubbles by their chances, hazard bubbles by the stage's
// frequencies or their keys (V, M, O, L), while monsters remain.
void UpdateSpecialBubbleSpawns(Play p);
void UpdateWaterFlood(Play p);
void UpdateFireHazards(Play p);
void UpdateIceHazards(Play p);
// A lightning bolt hits the creature: the boss is hurt, others leave as items.
void LightningKill(Play p, Creature& c);
// While the letters' bonus runs, bursts of sparks over the level.
void BonusFireworks(Play p);
// Up to count particles of kind flying out from (x, y), slower by divisor.
void ParticleBurst(int x, int y, int count, int kind, float divisor);
}  // namespace Game
