// Special bubbles, water, fire and ice, fireworks: the play update's calls,
// empty until those rules come; the particle burst that pops and smashes
// show.

#include <cmath>

#include "Engine/Core/Random.h"
#include "Engine/Graphics/Particles.h"
#include "play/actors/ActorRules.h"

namespace Game {
void UpdateSpecialBubbleSpawns(Play) {}
void UpdateWaterFlood(Play) {}
void UpdateFireHazards(Play) {}
void UpdateIceHazards(Play) {}
void BonusFireworks(Play) {}

void ParticleBurst(int x, int y, int count, int kind, float divisor) {
    if (divisor == 0) divisor = 1;
    for (int i = 0; i < count && i < kMaxParticles; ++i) {
        Particle* q = AddParticle(x, y, kind, 0);
        if (!q) return;
        const int a = RandomDraw(RandomCursor) % 360;
        float s = float(RandomDraw(RandomCursor) % 3800 + 200) * 0.002f / divisor;
        if (a >= 180) s *= 0.5f;  // upward on the screen
        q->gravity = 1;
        const float rad = float(a) * 3.14159265f / 180.0f;
        q->vx = s * std::cos(rad);
        q->vy = s * std::sin(rad);
    }
}
}  // namespace Game
