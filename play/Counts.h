#pragma once
// Additions to scores, next-life marks, lives and play counters stop at the
// end of their type instead of wrapping: a save or a long game near the top
// must never turn a score negative (or trip the overflow checks).

#include <cstdint>
#include <limits>

// value + add, held to the range of int32_t.
inline int32_t SaturatingAdd(int32_t value, int64_t add) {
    const int64_t sum = int64_t(value) + add;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(sum);
}

inline void AddScore(int32_t& score, int64_t add) { score = SaturatingAdd(score, add); }

// One more, unless the counter is full.
template <class T>
inline void CountUp(T& counter) {
    if (counter < std::numeric_limits<T>::max()) ++counter;
}
