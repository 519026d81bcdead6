#pragma once
// What a level's elements do to the stage's creatures, once a frame: belts
// carry, ice makes heroes slide, water drowns, springboards throw, cracked
// blocks crumble under heroes and respawn points bring monsters back. One
// function per CONTROL kind; RegisterElementRules puts them in the world's
// behaviour table, where they act on the game's own records.

#include <cstdint>

#include "play/Play.h"

struct Creature;
struct EngineConstants;
struct PlacedElement;
class Level;

namespace ElementControl {
// The creature's feet are on the element's top row and its centre within
// the element widened by its kind's left and right.
bool StandsOn(const World& world, const Creature& c, const PlacedElement& e);
// The creature's centre and feet lie inside the element's rectangle.
bool IsInside(const Creature& c, const PlacedElement& e);
// The vertical speed a springboard of that push gives a creature of kind
// (negative: upward). The climb is stepped a bounded number of times.
float LaunchSpeed(const EngineConstants& k, int kind, uint32_t push);

void ConveerLeft(Play p, Level& level, PlacedElement& e);
void ConveerRight(Play p, Level& level, PlacedElement& e);
void Skolzko(Play p, Level& level, PlacedElement& e);
void Water(Play p, Level& level, PlacedElement& e);
void Jump(Play p, Level& level, PlacedElement& e);
void BreakBlock(Play p, Level& level, PlacedElement& e);
void RespawnMonster(Play p, Level& level, PlacedElement& e);

// A boss egg has come down on a respawn point: the point's next behaviour
// step brings a monster (null disarms).
void ArmRespawnElement(Stage& stage, PlacedElement* e);
}  // namespace ElementControl

// Fills the world's element behaviour slots (kinds 1..8; "Knopka" does nothing).
void RegisterElementRules();
