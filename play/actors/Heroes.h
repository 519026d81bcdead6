#pragma once
// The heroes: their start places, the lives and hearts in use, the
// per-frame update (extra lives, power-up timers, walking, jumping, firing,
// monster contact), death, the end of the pain and the lost hearts that can
// win a life back.

#include "play/Play.h"

struct Creature;

namespace HeroLives {
// The lives and hearts in use: the shared pool in shared mode, else the
// hero's own (hero 1 or 2).
int Get(const Session& s, int hero);
void Add(Session& s, int hero, int n);
int Hearts(const Session& s, int hero);
void SetHearts(Session& s, int hero, int n);
}  // namespace HeroLives

namespace Game {
// Puts hero 1 or 2 into its slot at its start place.
void SpawnHero(Play p, int hero);
// One frame of a hero's own rules; canJump when on the ground or a lift.
void UpdateHero(Play p, Creature& c, int canJump);
// A hero (only a hero) loses a life and goes into pain.
void HeroDie(Play p, Creature& c);
// The pain is over (timer 0): play on, respawn, leave or game over.
void HeroPainEnd(Play p, Creature& c);
void AddLostHeart(Stage& stage, float x, float y);
// The lost hearts rise, and heroes touching them win a life back.
void UpdateLostHearts(Play p);
}  // namespace Game

// The heroes' entries of the kind table.
namespace HeroRules {
// A hero's own part of the creature step: it rides an empty rising bubble
// while its jump input is held and pops the floating bubbles it touches,
// then runs its update. dy is the frame's vertical step; returns standing.
int OwnStep(Play p, Creature& c, int dy, int standing);
}  // namespace HeroRules
