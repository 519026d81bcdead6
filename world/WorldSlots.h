#pragma once
// Where the world calls into play. Play fills these from its own hooks file
// at start-up; an empty slot is skipped. The world never looks inside a
// creature: it keeps play's handle and hands it back.

#include <cstdint>

#include "world/Elements.h"

struct World;
class Level;
struct PlacedElement;

// One of play's creatures as the world holds it (a springboard's binding).
// Null is none; the world only stores and compares it.
using CreatureHandle = void*;

// A placed element's behaviour, by its CONTROL kind (kind 0 is never called).
using ElementControlFn = void (*)(World& world, Level& level, PlacedElement& element);

struct WorldPlaySlots {
    // The element behaviours, by CONTROL kind.
    ElementControlFn ElementControls[kElementControlKinds] = {};
    // A score pop-up showing value at x, y of the current level.
    void (*AddScorePopup)(int x, int y, int value) = nullptr;
    // Every pop-up gone (a level switch).
    void (*ClearScorePopups)() = nullptr;
};
extern WorldPlaySlots WorldPlay;
