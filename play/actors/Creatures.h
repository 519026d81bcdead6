#pragma once
// Creature rules every actor shares: pixels and tiles, the tile tests,
// the stage's creature animations, spawning, counting and the four ways a
// creature is hurt.

#include "play/actors/Actors.h"

struct World;
struct Stage;
struct Session;
class Level;

void TileToPixel(int column, int row, int& x, int& y);
// 1 when the tile lies inside the 32 x 22 grid; the results are written
// either way (truncated toward zero).
int PixelToTile(int x, int y, int& column, int& row);
// Tile flag bit 0 of the current level; no level is all free.
int TileSolidAt(const World& world, int row, int column);

namespace Creatures {
// 1 when the probe point is outside the play area or on a free tile. Probe
// bit 0 the right edge (else the left), 0x80 six pixels below the feet,
// 0x40 fifty above; centred uses the centre column.
int IsFree(const World& world, const ActorBody& body, int probe, int centred);
// 1 when a solid tile lies under the kind's foot span shifted by dx, dy.
int GroundBelow(const World& world, const Creature& c, int dx, int dy);
// Loads the animations of the heroes and the stage's monsters, frees the
// rest; returns how many kinds were loaded.
int LoadAnimations(const World& world, const Stage& stage);
// The slot made afresh for a creature of kind (1..11) at (x, y), walking,
// its size and hit points its kind's, under a new generation.
Creature& Place(const World& world, Stage& stage, int slot, int kind, float x, float y);
// The first free monster slot, filled; null when all are taken.
Creature* Spawn(const World& world, Stage& stage, int kind, float x, float y);
Bubble* FindFreeBubble(Stage& stage);
void MakeAngry(Stage& stage);
int CountAlive(const Stage& stage);
void Hit(const World& world, Stage& stage, Creature& c);
void Freeze(const World& world, Stage& stage, Session& session, Creature& c);
void Burn(const World& world, Stage& stage, Session& session, Creature& c);
void Smash(Session& session, Creature& c);
}  // namespace Creatures
