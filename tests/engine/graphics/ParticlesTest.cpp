#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Graphics/Particles.h"

namespace {

class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RandomSeed(1234);
        ClearParticles();
    }
    void TearDown() override { ClearParticles(); }
    // One update with the level's emitters below at the stage's frame.
    void Update() { UpdateParticles(emitters, emitterCount, frame); }
    ParticleEmitter emitters[kMaxParticleEmitters] = {};
    int emitterCount = 0;
    uint32_t frame = 1;  // no emission unless a test asks for it
    static int LiveCount() {
        int n = 0;
        for (const Particle& p : Particles) n += p.type != 0;
        return n;
    }
};

TEST_F(ParticlesTest, AddParticleTakesFirstFreeRecordWithDefaults) {
    Particle* a = AddParticle(10, 20, 3, 2);
    Particle* b = AddParticle(30, 40, 5, 0);
    ASSERT_EQ(a, &Particles[0]);
    ASSERT_EQ(b, &Particles[1]);
    a->type = 0;  // freed: the next add reuses it
    EXPECT_EQ(AddParticle(1, 1, 1, 0), &Particles[0]);
    EXPECT_EQ(b->x, 30.0f);
    EXPECT_EQ(b->y, 40.0f);
    EXPECT_EQ(b->vx, 0.0f);
    EXPECT_EQ(b->vy, -1.0f);
    EXPECT_EQ(b->lifetime, 150);
    EXPECT_EQ(b->step, 1);
    EXPECT_EQ(b->gravity, 0);
}

TEST_F(ParticlesTest, RisingSpeckIsFreedOnItsThirtyThirdUpdateAtY51) {
    Particle* p = AddParticle(0, 100, 1, 0);
    ASSERT_NE(p, nullptr);
    for (int i = 1; i <= 32; ++i) {
        Update();
        ASSERT_EQ(p->type, 1) << "update " << i;
    }
    EXPECT_EQ(p->y, 51.0f);
    EXPECT_EQ(p->frame, 16);
    Update();
    EXPECT_EQ(p->type, 0);
}

TEST_F(ParticlesTest, SparkleLivesThirtySixUpdatesFromFrameZeroToSix) {
    ASSERT_EQ(AddSparkle(5, 5), Particles[0].variant);
    Particle& p = Particles[0];
    EXPECT_EQ(p.type, 100);
    EXPECT_EQ(p.vy, 0.0f);
    EXPECT_LT(p.variant, 8);
    int first = -1, last = -1, updates = 0;
    while (p.type != 0 && updates < 100) {
        last = p.frame;
        Update();
        ++updates;
        if (updates == 1) first = p.frame;
        if (p.type != 0) last = p.frame;
    }
    EXPECT_EQ(updates, 36);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 6);
}

// Types that lose two per update step over 0 from an odd lifetime; they
// must still be freed.
TEST_F(ParticlesTest, OddLifetimesOfDoubleCountingTypesAreFreed) {
    for (int type : {100, 253, 254, 255}) {
        ClearParticles();
        Particle* p = AddParticle(0, 0, type, 0);
        ASSERT_NE(p, nullptr);
        p->lifetime = 5;
        int updates = 0;
        while (p->type != 0 && updates < 10) {
            Update();
            ++updates;
        }
        EXPECT_EQ(updates, 3) << "type " << type;
    }
}

TEST_F(ParticlesTest, ExplosionFramesCountUpFromLifetime) {
    Particle* p = AddParticle(0, 0, 255, 0);
    p->lifetime = 40;  // 5 - 40/8 = 0, then 38 -> 1 ... up to 5
    std::vector<int> frames;
    while (p->type != 0) {
        Update();
        if (p->type != 0) frames.push_back(p->frame);
    }
    ASSERT_EQ(frames.size(), 19u);
    EXPECT_EQ(frames.front(), 0);
    EXPECT_EQ(frames.back(), 5);
}

TEST_F(ParticlesTest, FullTableAddsNothingAndLeavesLiveRecordsAlone) {
    for (int i = 0; i < kMaxParticles; ++i) ASSERT_NE(AddParticle(i, i, 1 + i % 9, 0), nullptr);
    static Particle before[kMaxParticles];
    std::memcpy(before, Particles, sizeof Particles);
    EXPECT_EQ(AddParticle(1, 2, 3, 0), nullptr);
    EXPECT_EQ(AddSparkle(1, 2), 0);
    EXPECT_EQ(std::memcmp(before, Particles, sizeof Particles), 0);
}

TEST_F(ParticlesTest, EmittersFeedEveryFourthFrameByKind) {
    struct Case {
        uint16_t kind;
        int32_t frame;
        int added;
        int draws;
    } cases[] = {
        {2, 8, 1, 1},                // kind 2 on a multiple of 4
        {3, 0, 1, 1}, {4, 4, 0, 1},  // kind 4 draws but adds nothing
        {0, 4, 0, 1}, {1, 5, 0, 0},  // not a multiple of 4: no draw at all
    };
    for (const Case& c : cases) {
        ClearParticles();
        emitters[0] = {uint16_t(3 * 32 + 5), c.kind};  // row 3, column 5
        emitterCount = 1;
        frame = c.frame;
        const int32_t cursor = RandomCursor;
        Update();
        EXPECT_EQ(LiveCount(), c.added) << "kind " << c.kind << " frame " << c.frame;
        EXPECT_EQ(RandomCursor - cursor, c.draws) << "kind " << c.kind;
        if (c.added) {
            // Added before the records move: it already rose one pixel.
            EXPECT_EQ(Particles[0].type, c.kind);
            EXPECT_EQ(Particles[0].x, 125.0f);
            EXPECT_EQ(Particles[0].y, 74.0f);
        }
    }
}

TEST_F(ParticlesTest, NoEmittersDrawNothing) {
    frame = 0;
    emitterCount = 0;
    const int32_t cursor = RandomCursor;
    Update();
    EXPECT_EQ(RandomCursor, cursor);
    EXPECT_EQ(LiveCount(), 0);
}

TEST_F(ParticlesTest, EmitterPicksByRandomValue) {
    frame = 0;
    emitters[0] = {0, 1};
    emitters[1] = {1, 2};
    emitters[2] = {2, 3};
    emitterCount = 3;
    const int expected = RandomTable[RandomCursor + 1] % 3 + 1;
    Update();
    EXPECT_EQ(Particles[0].type, expected);
}

TEST_F(ParticlesTest, TypeNineFallsOnlyWhileItsStepIsBelowFour) {
    struct Case {
        int16_t stepBefore;
        bool gains;
    } cases[] = {{6, false}, {5, false}, {4, true}, {2, true}};  // compared after the count
    for (const Case& c : cases) {
        ClearParticles();
        Particle* p = AddParticle(0, 0, 9, 1);
        p->vy = 0.0f;
        p->step = c.stepBefore;
        Update();
        ASSERT_EQ(p->type, 9);
        EXPECT_EQ(p->vy != 0.0f, c.gains) << "step before " << c.stepBefore;
    }
    // At its frame step the counter restarts at 3..7: below 4 only at 3.
    ClearParticles();
    Particle* p = AddParticle(0, 0, 9, 1);
    p->vy = 0.0f;
    Update();  // step 1 -> 0: new step, frame 2
    EXPECT_EQ(p->frame, 2);
    EXPECT_GE(p->step, 3);
    EXPECT_LE(p->step, 7);
    EXPECT_EQ(p->vy != 0.0f, p->step < 4);
}

TEST_F(ParticlesTest, DebrisFallsAtFrameStepsOnlyWithGravity) {
    for (uint8_t gravity : {0, 1}) {
        ClearParticles();
        Particle* p = AddParticle(0, 0, 5, 0);
        p->gravity = gravity;
        p->vy = 0.0f;
        int steps = 0;
        while (p->type != 0) {
            const int frame = p->frame;
            Update();
            if (p->type != 0 && p->frame != frame) ++steps;
        }
        EXPECT_EQ(steps, 16);  // frames 1..16 shown, freed at 17
        // The first frame step (on the first update) is where the speed changes.
        ClearParticles();
        p = AddParticle(0, 0, 5, 0);
        p->gravity = gravity;
        p->vy = 0.0f;
        Update();
        EXPECT_FLOAT_EQ(p->vy, gravity ? 0.4f : 0.0f);
    }
}

TEST_F(ParticlesTest, EmissionComesOnEveryFourthFrameOnly) {
    emitters[0] = {0, 1};
    emitterCount = 1;
    for (uint32_t f = 0; f <= 12; ++f) {
        ClearParticles();
        frame = f;
        Update();
        EXPECT_EQ(LiveCount(), f % 4 == 0 ? 1 : 0) << "frame " << f;
    }
}

// Each type's frame steps from its first update until it is freed: how far
// its frames run, how many updates lie between steps, and whether it falls
// (moves down at some point; gravity is set on all of them, only 4 to 6 use
// it, 9 falls by its own rule).
TEST_F(ParticlesTest, FrameStepsByType) {
    struct Case {
        int type;
        int lastFrame;
        int minGap, maxGap;
        int updates;  // until freed; 0 when it depends on the draws
        bool falls;
    } cases[] = {
        {1, 16, 2, 2, 33, false}, {2, 16, 2, 2, 33, false}, {3, 16, 2, 2, 33, false},
        {4, 16, 2, 4, 0, true},   {5, 16, 2, 4, 0, true},   {6, 16, 2, 4, 0, true},
        {7, 6, 3, 3, 19, false},  {8, 16, 3, 3, 49, false}, {9, 6, 3, 7, 0, true},
    };
    for (const Case& c : cases) {
        ClearParticles();
        Particle* p = AddParticle(0, 100, c.type, 0);
        p->gravity = 1;
        int updates = 0, lastStep = 0, minGap = 1000, maxGap = 0, lastFrame = 0;
        bool falls = false;
        while (p->type != 0 && updates < 200) {
            const int frame = p->frame;
            Update();
            ++updates;
            if (p->type == 0) break;
            falls = falls || p->vy > 0.0f;
            if (p->frame != frame) {
                ASSERT_EQ(p->frame, frame + 1) << "type " << c.type;
                if (lastStep) {
                    minGap = std::min(minGap, updates - lastStep);
                    maxGap = std::max(maxGap, updates - lastStep);
                }
                lastStep = updates;
                lastFrame = p->frame;
            }
        }
        SCOPED_TRACE("type " + std::to_string(c.type));
        EXPECT_EQ(lastFrame, c.lastFrame);
        // Drawn steps stay in their range and do vary; over the fifteen
        // steps of types 4 to 6 every length shows.
        EXPECT_GE(minGap, c.minGap);
        EXPECT_LE(maxGap, c.maxGap);
        EXPECT_EQ(minGap == maxGap, c.minGap == c.maxGap);
        if (c.lastFrame == 16) {
            EXPECT_EQ(minGap, c.minGap);
            EXPECT_EQ(maxGap, c.maxGap);
        }
        if (c.updates) {
            EXPECT_EQ(updates, c.updates);
        }
        EXPECT_EQ(falls, c.falls);
    }
}

TEST_F(ParticlesTest, ClearFreesAll) {
    AddParticle(1, 1, 1, 0);
    AddSparkle(2, 2);
    ClearParticles();
    EXPECT_EQ(LiveCount(), 0);
}

}  // namespace
