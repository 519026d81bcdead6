/*
 * Turns a Module into the bytes of an XM file, held in a string. The small helpers only append,
 * low byte first, so the order of the calls is the file layout. Write puts down the song header
 * and order table, then each pattern packed by PackPattern, then each instrument with its one
 * sample.
 */
#include "Xm.h"

#include <algorithm>

namespace xm {

namespace {

void U8(std::string& o, int v) { o.push_back(char(uint8_t(v))); }
void U16(std::string& o, int v) {
    U8(o, v & 0xFF);
    U8(o, (v >> 8) & 0xFF);
}
void U32(std::string& o, uint32_t v) {
    U16(o, int(v & 0xFFFF));
    U16(o, int(v >> 16));
}
void Text(std::string& o, const std::string& s, size_t n) {
    std::string t = s.substr(0, n);
    t.resize(n, '\0');
    o += t;
}

// Bit 7 marks a packed cell and the low five bits tell which fields follow, so an empty cell costs
// one byte. Note 49 with instrument 1 becomes 0x83, 49, 1.
std::string PackPattern(const Pattern& p) {
    std::string d;
    for (const Cell& c : p.cells) {
        uint8_t flags = 0x80;
        if (c.note) flags |= 0x01;
        if (c.instrument) flags |= 0x02;
        if (c.volume) flags |= 0x04;
        if (c.effect) flags |= 0x08;
        if (c.param) flags |= 0x10;
        U8(d, flags);
        if (c.note) U8(d, c.note);
        if (c.instrument) U8(d, c.instrument);
        if (c.volume) U8(d, c.volume);
        if (c.effect) U8(d, c.effect);
        if (c.param) U8(d, c.param);
    }
    return d;
}

}  // namespace

std::string Write(const Module& m) {
    std::string o;
    o += "Extended Module: ";
    Text(o, m.name, 20);
    U8(o, 0x1A);
    Text(o, "wobblemunk musgen", 20);
    U16(o, 0x0104);
    // Counted from this field itself: 4 bytes, eight 16-bit values and the 256-byte order table.
    U32(o, 276);
    U16(o, int(m.orders.size()));
    U16(o, m.restart);
    U16(o, m.channels);
    U16(o, int(m.patterns.size()));
    U16(o, int(m.instruments.size()));
    U16(o, 1);  // linear frequencies
    U16(o, m.speed);
    U16(o, m.bpm);
    for (int i = 0; i < 256; ++i) U8(o, i < int(m.orders.size()) ? m.orders[size_t(i)] : 0);

    for (const Pattern& p : m.patterns) {
        std::string d = PackPattern(p);
        U32(o, 9);
        U8(o, 0);
        U16(o, p.rows);
        U16(o, int(d.size()));
        o += d;
    }

    for (const Instrument& in : m.instruments) {
        std::string h;
        Text(h, in.name, 22);
        U8(h, 0);
        U16(h, 1);   // one sample
        U32(h, 40);  // sample header size
        for (int i = 0; i < 96; ++i) U8(h, 0);
        for (int i = 0; i < 12; ++i) {
            EnvPoint pt = i < int(in.volEnv.size()) ? in.volEnv[size_t(i)] : EnvPoint{0, 0};
            U16(h, pt.x);
            U16(h, pt.y);
        }
        // A centred panning envelope, left off by the zero type byte below.
        for (int i = 0; i < 12; ++i) {
            U16(h, 0);
            U16(h, 32);
        }
        U8(h, int(std::min<size_t>(12, in.volEnv.size())));
        U8(h, 0);
        // No sustain (-1) is stored as point 0; the type byte then leaves the sustain bit off.
        U8(h, std::max(0, in.sustainPoint));
        U8(h, 0);
        U8(h, 0);
        U8(h, 0);
        U8(h, 0);
        U8(h, 0);
        int volType = in.volEnv.empty() ? 0 : (1 | (in.sustainPoint >= 0 ? 2 : 0));
        U8(h, volType);
        U8(h, 0);
        U8(h, in.vibType);
        U8(h, in.vibSweep);
        U8(h, in.vibDepth);
        U8(h, in.vibRate);
        U16(h, in.fadeout);
        const size_t headerSize = 263;
        U32(o, uint32_t(headerSize));
        o += h;
        // The size counts its own 4 bytes, so 259 remain; the fields fill 237 and 22 zeros follow.
        o.append(headerSize - 4 - h.size(), '\0');

        // The sample header, then its 16-bit data as deltas.
        const uint32_t bytes = uint32_t(in.sample.size() * 2);
        // Length and loop are in bytes, twice the frame counts.
        U32(o, bytes);
        U32(o, uint32_t(in.loopStart * 2));
        U32(o, uint32_t(in.loopLength * 2));
        U8(o, in.volume);
        U8(o, in.finetune & 0xFF);
        U8(o, 0x10 | (in.loopLength > 0 ? 1 : 0));
        U8(o, in.panning);
        U8(o, in.relativeNote & 0xFF);
        U8(o, 0);
        Text(o, in.name, 22);
        int16_t prev = 0;
        for (int16_t s : in.sample) {
            // Deltas wrap modulo 65536: a step from 32767 to -32768 is stored as 1, and adding it
            // back wraps to the same sample.
            U16(o, uint16_t(s - prev));
            prev = s;
        }
    }
    return o;
}

}  // namespace xm
