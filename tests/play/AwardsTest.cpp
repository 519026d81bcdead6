// Awards: the conditions scanned from the last down, the one that holds
// consuming its counter, and those it hides still counting.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "play/Awards.h"
#include "play/Session.h"

namespace {

// Checks which award Awards::Find picks from a session's counters, what it writes out and what it
// uses up. FindOn gathers the outputs in a record that starts at zero, so an output written
// without an award is noticed. The table test calls it twice on the same session, one stage apart:
// the first call shows which condition wins, the second that its counter was spent and that a
// hidden condition is still waiting. The secret item works differently, since it depends on the
// stages passed since deathStage and resets nothing.
struct Found {
    int given = 0, item = 0, score = 0, effect = 0;
};

// The session is taken by reference because Find changes its counters; with a copy, the second
// calls in these tests would find the same award again.
Found FindOn(Session& s) {
    Found f;
    f.given = Awards::Find(s, &f.item, &f.score, &f.effect);
    return f;
}

TEST(Awards, TheFirstConditionFromTheTopGivesItsItemAndConsumesItsCounter) {
    using Setup = std::function<void(Session&)>;
    struct Case {
        const char* what;
        Setup setup;
        int item;  // 0: none, or the awards in turn at the next stages
        int score, effect;
        // The item the second call must give, with 0 for none. With jumps and shots both at 50,
        // the first call gives 83 and uses up the jumps, and the second gives 85 for the shots.
        int nextItem;
    } cases[] = {
        {"nothing", [](Session&) {}, 0, 0, 0, 0},
        {"shots 50", [](Session& s) { s.Counters.shots = 50; }, 85, 100, 2, 0},
        {"shots 49", [](Session& s) { s.Counters.shots = 49; }, 0, 0, 0, 0},
        {"empty pops 30", [](Session& s) { s.Counters.emptyPops = 30; }, 84, 100, 1, 0},
        {"jumps and shots 50", [](Session& s) { s.Counters.jumps = s.Counters.shots = 50; }, 83, 100, 3, 85},
        {"walked 9600", [](Session& s) { s.Counters.walked = 9600; }, 86, 100, 4, 0},
        {"walked backwards", [](Session& s) { s.Counters.walked = -20000; }, 0, 0, 0, 0},
        {"three rapid fires", [](Session& s) { s.Counters.rapidFireItems = 3; }, 88, 1000, 5, 0},
        {"three fast shots", [](Session& s) { s.Counters.fastShotItems = 3; }, 87, 1000, 6, 0},
        {"three long shots", [](Session& s) { s.Counters.longShotItems = 3; }, 89, 1000, 7, 0},
        {"letter 0 five times", [](Session& s) { s.Counters.letterCount[0] = 5; }, 93, 500, 8, 0},
        {"letter 1", [](Session& s) { s.Counters.letterCount[1] = 5; }, 95, 500, 9, 0},
        {"letter 2", [](Session& s) { s.Counters.letterCount[2] = 5; }, 92, 500, 10, 0},
        {"letter 3", [](Session& s) { s.Counters.letterCount[3] = 5; }, 91, 500, 11, 0},
        {"letter 4", [](Session& s) { s.Counters.letterCount[4] = 5; }, 90, 500, 12, 0},
        {"letter 5", [](Session& s) { s.Counters.letterCount[5] = 5; }, 94, 500, 13, 0},
        {"letter 5 four times", [](Session& s) { s.Counters.letterCount[5] = 4; }, 0, 0, 0, 0},
        {"water 15", [](Session& s) { s.Counters.waterPops = 15; }, 96, 200, 14, 0},
        {"water 20", [](Session& s) { s.Counters.waterPops = 20; }, 97, 200, 15, 0},
        {"water 25", [](Session& s) { s.Counters.waterPops = 25; }, 98, 200, 16, 0},
        {"two warps", [](Session& s) { s.Counters.warps = 2; }, 102, 2000, 17, 0},
        {"five respawns of hero 1", [](Session& s) { s.Counters.respawns1 = 5; }, 103, 2000, 18, 0},
        {"a stop item", [](Session& s) { s.Counters.stopItems = 1; }, 104, 2000, 19, 0},
        {"five respawns of hero 2", [](Session& s) { s.Counters.respawns2 = 5; }, 105, 2000, 20, 0},
        {"seven drowned", [](Session& s) { s.Counters.drowned = 7; }, 101, 3000, 24, 0},
        {"fourteen letters", [](Session& s) { s.Counters.letters = 14; }, 100, 3000, 25, 0},
        {"fourteen smashed", [](Session& s) { s.Counters.smashed = 14; }, 99, 3000, 26, 0},
        {"twelve lightning pops", [](Session& s) { s.Counters.lightningPops = 12; }, 106, 200, 21, 0},
        {"lightning with hero 2's ringRun",
         [](Session& s) {
             // Twelve lightning pops alone earn item 106, but a ring worn by either hero withholds
             // it.
             s.Counters.lightningPops = 12;
             s.Heroes[1].powerUps.ringRun = 1;
         },
         0, 0, 0, 0},
        {"lightning with hero 1's ringJump, and shots",
         [](Session& s) {
             // A withheld award does not end the scan: it goes on down to the shots, and 60 passes
             // the mark of 50, so item 85 is given.
             s.Counters.lightningPops = 12;
             s.Counters.shots = 60;
             s.Heroes[0].powerUps.ringJump = 1;
         },
         85, 100, 2, 0},
        {"twelve fire pops", [](Session& s) { s.Counters.firePops = 12; }, 107, 200, 22, 0},
        {"ten effect items over fire pops",
         [](Session& s) {
             // Both conditions hold. Item 109 ranks higher and comes first, and the fire pops keep
             // their count and give 107 a stage later.
             s.Counters.effectItems = 10;
             s.Counters.firePops = 12;
         },
         109, 1000, 27, 107},
        {"all at once",
         [](Session& s) {
             // Stage 41 is 20 past the death on 21, so the secret item 110 wins. On stage 42 the
             // gap is 21, no multiple of ten, and the effect items give 109, still ahead of the
             // water pops.
             s.LevelNumber.Set(41);
             s.Counters.deathStage = 21;
             s.Counters.effectItems = 10;
             s.Counters.waterPops = 25;
         },
         110, 10000, 110, 109},
    };
    for (const Case& c : cases) {
        Session s;
        // Stage 5 against a death on stage 1 makes a gap of 4, then 5 for the second call. Both
        // are below 20, so the secret item cannot hide the award under test.
        s.LevelNumber.Set(5);
        s.Counters.deathStage = 1;
        c.setup(s);
        const Found f = FindOn(s);
        // The result is compared with a bool, so Find has to return exactly 1 for an award and not
        // just any nonzero value.
        EXPECT_EQ(f.given, c.item != 0) << c.what;
        if (c.item == 0) {
            EXPECT_EQ(f.item + f.score + f.effect, 0) << c.what;  // outputs untouched
            continue;
        }
        EXPECT_EQ(f.item, c.item) << c.what;
        EXPECT_EQ(f.score, c.score) << c.what;
        EXPECT_EQ(f.effect, c.effect) << c.what;
        // The next stage start: what was hidden comes now, what was given
        // does not come twice.
        s.LevelNumber.Set(s.LevelNumber.Get() + 1);
        const Found next = FindOn(s);
        EXPECT_EQ(next.item, c.nextItem) << c.what << ", the next stage";
    }
}

TEST(Awards, TwentyToEightyStagesWithoutADeathGiveTheSecretItem) {
    // The gaps run past both ends of the range: 10 and 90 are multiples of ten and still give
    // nothing, while 20, 30 and so on up to 80 do.
    for (int gap = 0; gap <= 95; ++gap) {
        Session s;
        s.Counters.deathStage = 3;
        s.LevelNumber.Set(3 + gap);
        const Found f = FindOn(s);
        const bool due = gap >= 20 && gap <= 80 && gap % 10 == 0;
        EXPECT_EQ(f.given, due) << gap;
        if (due) {
            EXPECT_EQ(f.item, 110) << gap;
        }
        EXPECT_EQ(s.Counters.deathStage, 3) << "nothing is reset";
    }
}

TEST(Awards, WaterPopsFireOnlyTheHighestMark) {
    Session s;
    // 25 pops also pass the marks of 15 and 20. The award for 25 sets the whole counter to zero,
    // so the two lower awards do not follow on later calls.
    s.Counters.waterPops = 25;
    EXPECT_EQ(FindOn(s).item, 98);
    EXPECT_EQ(s.Counters.waterPops, 0);
    EXPECT_EQ(FindOn(s).given, 0);
}

}  // namespace
