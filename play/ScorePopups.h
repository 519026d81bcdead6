#pragma once
// Floating scores: the points fly off where they were earned, white when
// won and red when lost.

#include <cstdint>

class Surface;
struct Stage;

constexpr int kMaxScorePopups = 32;

struct ScorePopup {
    int32_t x = 0, y = 0;
    int32_t value = 0;  // 0 = free
    int32_t dx = 0, dy = 0;
    int32_t tick = 0;
};

namespace ScorePopups {
// In the first free record; nothing when all are in use.
void Add(Stage& stage, int x, int y, int value);
void Update(Stage& stage);
void Draw(const Stage& stage, Surface* target);
void Clear(Stage& stage);
}  // namespace ScorePopups
