#pragma once
// A FastTracker 2 extended module (XM, version 1.04) built in memory.

#include <cstdint>
#include <string>
#include <vector>

namespace xm {

struct Cell {
    uint8_t note = 0;        // 1..96 (1 = C-0), 97 key off, 0 none
    uint8_t instrument = 0;  // 1-based, 0 none
    uint8_t volume = 0;      // volume column: 0x10 + 0..64, 0 none
    uint8_t effect = 0;
    uint8_t param = 0;
};

constexpr uint8_t kKeyOff = 97;
inline uint8_t Vol(int v) { return uint8_t(0x10 + (v < 0 ? 0 : v > 64 ? 64 : v)); }

struct Pattern {
    int rows = 64;
    int channels = 8;
    std::vector<Cell> cells;  // rows x channels
    Pattern(int r, int c) : rows(r), channels(c), cells(size_t(r * c)) {}
    Cell& At(int row, int ch) { return cells[size_t(row * channels + ch)]; }
};

struct EnvPoint {
    uint16_t x, y;  // tick, 0..64
};

struct Instrument {
    std::string name;
    std::vector<int16_t> sample;
    int loopStart = 0, loopLength = 0;  // in sample frames; length 0: no loop
    int volume = 64;
    int finetune = 0;  // -128..127: 128ths of a semitone
    int relativeNote = 0;
    int panning = 128;
    std::vector<EnvPoint> volEnv;  // empty: no envelope
    int sustainPoint = -1;
    int fadeout = 0;
    int vibType = 0, vibSweep = 0, vibDepth = 0, vibRate = 0;
};

struct Module {
    std::string name;
    int channels = 8;
    int speed = 6;
    int bpm = 125;
    int restart = 0;
    std::vector<int> orders;
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

std::string Write(const Module& m);

}  // namespace xm
