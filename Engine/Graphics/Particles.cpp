/*
 * Moves, ages and animates particles kept in one fixed table, where type 0 marks a free record.
 * AddParticle claims the first free record and gives it default motion and lifetime; AddSparkle
 * then overrides some of these. UpdateParticles may first add a particle from an emitter, then
 * moves each live record, lets ApplyRule set its picture and next speed, and clears it when the
 * rule or the lifetime ends it.
 */
#include "Engine/Graphics/Particles.h"

#include <cstring>

#include "Engine/Core/Random.h"

Particle Particles[kMaxParticles];

namespace {

constexpr int kSparkleType = 100;

int Draw() { return RandomDraw(RandomCursor); }

void Free(Particle& p) { std::memset(&p, 0, sizeof p); }

// The per-type rule. Returns false when it freed the record.
bool ApplyRule(Particle& p) {
    switch (p.type) {
        case 1:
        case 2:
        case 3:
        case 8:
            // A new particle has step 1, so its first update already steps the frame. The speed of
            // -3 lasts one update and then drops to 0: types 1 to 3 climb 3 pixels every second
            // update, type 8 every third.
            if (--p.step <= 0) {
                p.step = p.type == 8 ? 3 : 2;
                ++p.frame;
                p.vy = -3.0f;
                if (p.frame > 16) return false;
            } else {
                p.vy = 0.0f;
            }
            return true;
        case 4:
        case 5:
        case 6:
            if (--p.step <= 0) {
                p.step = int16_t(Draw() % 3 + 2);
                ++p.frame;
                if (p.gravity == 1) p.vy += 0.4f;
            }
            return p.frame <= 16;
        case 7:
        case 9:
            if (--p.step <= 0) {
                p.step = int16_t(p.type == 9 ? Draw() % 5 + 3 : 3);
                ++p.frame;
                if (p.frame > 6) return false;
            }
            // Each run of step ends with 3, 2, 1, so type 9 speeds up three times per picture
            // whatever was drawn.
            if (p.type == 9 && p.step < 4) p.vy += 0.4f;
            return true;
        case kSparkleType: {
            // A lifetime of 72 gives frame 0, then 70 gives 1, and so on up to 6; with the
            // decrement in UpdateParticles a sparkle lasts 36 updates.
            int f = 6 - p.lifetime / 12;
            p.frame = int16_t(f < 0 ? 0 : f);
            if (p.lifetime != 0) --p.lifetime;
            return true;
        }
        case 253:
        case 254:
        case 255: {
            // The default lifetime of 150 gives 5 - 18 = -13, held at 0 until the lifetime falls
            // below 40.
            int f = 5 - p.lifetime / 8;
            p.frame = int16_t(f < 0 ? 0 : f);
            if (p.lifetime != 0) --p.lifetime;
            return true;
        }
        default:
            return true;
    }
}

}  // namespace

Particle* AddParticle(int x, int y, int type, int frame) {
    for (Particle& p : Particles) {
        if (p.type != 0) continue;
        Free(p);
        p.type = int16_t(type);
        p.frame = int16_t(frame);
        p.x = float(x);
        p.y = float(y);
        p.vx = 0.0f;
        p.vy = -1.0f;
        p.lifetime = 150;
        p.step = 1;
        p.gravity = 0;
        return &p;
    }
    return nullptr;
}

int AddSparkle(int x, int y) {
    Particle* p = AddParticle(x, y, kSparkleType, 0);
    if (!p) return 0;
    p->vx = 0.0f;
    p->vy = 0.0f;
    p->lifetime = 72;
    p->frame = 0;
    p->variant = uint8_t(PortableRand() % 8);
    return p->variant;
}

void ClearParticles() { std::memset(Particles, 0, sizeof Particles); }

void UpdateParticles(const ParticleEmitter* emitters, int count, uint32_t stageFrame) {
    if (count > kMaxParticleEmitters) count = kMaxParticleEmitters;
    if ((stageFrame & 3) == 0 && count > 0 && emitters) {
        const ParticleEmitter& e = emitters[Draw() % count];
        // Tile 70 is column 6 of row 2, so its particle starts at (150, 50); the loop below moves
        // it in this same call.
        if (e.kind >= 1 && e.kind <= 3) AddParticle((e.tile % 32) * 25, (e.tile / 32) * 25, e.kind, 0);
    }
    for (Particle& p : Particles) {
        if (p.type == 0) continue;
        p.x += p.vx;
        p.y += p.vy;
        if (!ApplyRule(p)) {
            Free(p);
            continue;
        }
        // Some types lose two per update; "reaches 0" must not be missed.
        if (--p.lifetime <= 0) Free(p);
    }
}
