/*
 * Keeps the stage's fixed table of flying score numbers. Add fills a free record, Update moves it
 * and frees it once its position leaves 800 by 600, and Draw shows the size of the value, its sign
 * picking the digit set.
 */
#include "play/ScorePopups.h"

#include <cstdlib>

#include "Engine/Core/Random.h"
#include "play/Hud.h"
#include "play/Stage.h"

namespace ScorePopups {

void Add(Stage& stage, int x, int y, int value) {
    if (value == 0) return;  // a zero would read as a free record
    for (int i = 0; i < kMaxScorePopups; ++i) {
        ScorePopup& p = stage.ScorePopups[i];
        if (p.value != 0) continue;
        p.x = x;
        p.y = y;
        p.value = value;
        p.tick = 0;
        p.dy = (i % 2 == 0) ? -3 : -2;
        p.dx = RandomDraw(RandomCursor) % 6 - 3;
        if (value < 0) p.dy = -2 * p.dy;
        return;
    }
}

void Update(Stage& stage) {
    for (ScorePopup& p : stage.ScorePopups) {
        if (p.value == 0) continue;
        p.x += p.dx;
        ++p.tick;
        if (p.value > 0)
            p.y += p.dy;
        else
            p.y -= p.dy;
        // One step of dy per 11 updates: a win starting at -3 climbs 33, 22, then 11 pixels, hangs
        // and falls. A loss subtracts its positive dy, so it climbs ever faster.
        if (p.tick > 10) {
            ++p.dy;
            p.tick = 0;
        }
        if (p.x < 0 || p.x >= 800 || p.y < 0 || p.y >= 600) p = ScorePopup{};
    }
}

void Draw(const Stage& stage, Surface* target) {
    for (const ScorePopup& p : stage.ScorePopups)
        if (p.value != 0)
            Hud::DrawNumber(target, p.x, p.y, std::abs(p.value), p.value > 0 ? "digits1" : "digitsRed");
}

void Clear(Stage& stage) {
    for (ScorePopup& p : stage.ScorePopups) p = ScorePopup{};
}

}  // namespace ScorePopups
