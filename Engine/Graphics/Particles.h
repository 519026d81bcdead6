#pragma once
// Small short-lived specks of the play field: one fixed table that the play
// rules fill, and one update per game frame that moves and ages them. How a
// particle looks is the game screen's business.

#include <cstdint>

struct Particle {
    int16_t type;      // 0 = free record
    int16_t frame;     // picture number; 0 is not drawn
    float x, y;        // play-field pixels
    float vx, vy;      // pixels per update, applied at the start of the next one
    int16_t lifetime;  // updates left
    int16_t step;      // updates left until the next frame step
    uint8_t gravity;   // 1: types 4..6 fall faster at each frame step
    uint8_t variant;   // sparkle tint 0..7
};

constexpr int kMaxParticles = 1000;
extern Particle Particles[kMaxParticles];

// A tile of a level that gives off particles; the level holds its own,
// made by its tile map builder.
struct ParticleEmitter {
    uint16_t tile;  // row * 32 + column on the 32 x 22 grid of 25-pixel tiles
    uint16_t kind;  // 1..3 emit particles of that type; other kinds nothing
};
constexpr int kMaxParticleEmitters = 704;

// Takes the first free record; null when all are live (nothing changes).
Particle* AddParticle(int x, int y, int type, int frame);
// A sparkle (type 100) with a random tint; returns the tint, 0 when the
// table was full.
int AddSparkle(int x, int y);
void ClearParticles();
// Once per game frame, from the play update: on every fourth stage frame
// one of the level's emitters (a random one) gives off a particle.
void UpdateParticles(const ParticleEmitter* emitters, int count, uint32_t stageFrame);
