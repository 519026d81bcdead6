// musgen: writes the game's tunes as FastTracker modules, their music list
// and the demo episode's play list.
//
//   musgen --out GENDATA [--corpus DIR] [--stamp FILE]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Compose.h"
#include "Instruments.h"
#include "tools/common/WriteThrough.h"
#include "tools/synth/ToolMain.h"

namespace fs = std::filesystem;

namespace {

// Through a temporary file; a failure is logged with the tool's name.
bool WriteBytes(const fs::path& p, const std::string& bytes) {
    return toolfile::WriteThrough("musgen", p.string(), bytes);
}

Section S(int prog, int phrase, int variant = 0) {
    Section s;
    s.prog = prog;
    s.phrase = phrase;
    s.variant = variant;
    return s;
}

// The usual shape of a level tune: an intro heard once, then two rounds of
// A A' B B' bridge A'' with different melodies, about two minutes a loop.
std::vector<Section> LevelForm(int drums, int bass) {
    std::vector<Section> v;
    Section intro = S(0, -1);
    intro.drums = 4;
    intro.pad = 26;
    intro.arps = 16;
    intro.bass = bass;
    v.push_back(intro);
    for (int round = 0; round < 2; ++round) {
        int pa = round * 2, pb = round * 2 + 1;
        Section a1 = S(0, pa), a2 = S(0, pa, 1), b1 = S(1, pb), b2 = S(1, pb, 1), br = S(2, -1),
                a3 = S(0, pa, 2);
        for (Section* s : {&a1, &a2, &b1, &b2, &br, &a3}) {
            s->drums = drums;
            s->bass = bass;
        }
        a1.crash = true;
        a2.echo = true;
        b1.arps = 14;
        b2.arps = 14;
        b2.fill = true;
        br.drums = 4;
        br.pad = 28;
        br.arps = 20;
        br.crash = true;
        a3.echo = true;
        a3.arps = 10;
        a3.fill = true;
        for (Section* s : {&a1, &a2, &b1, &b2, &br, &a3}) v.push_back(*s);
    }
    return v;
}

std::vector<Tune> Tunes() {
    std::vector<Tune> t;
    {
        Tune m{"Menu", 60, false, 112, 6, 1001, {0, 5, 3, 4}, {3, 4, 2, 5}, {3, 0, 3, 4}, {}, 1};
        m.sections = LevelForm(1, 0);
        t.push_back(m);
    }
    {
        Tune m{"Level1", 57, true, 132, 6, 2002, {0, 5, 2, 6}, {3, 4, 0, 0}, {5, 6, 0, 4}, {}, 1};
        m.sections = LevelForm(2, 1);
        m.lead = LeadTimbre::Saw;
        t.push_back(m);
    }
    {
        Tune m{"Level2", 65, false, 124, 6, 3003, {0, 4, 5, 3}, {1, 4, 0, 5}, {3, 4, 3, 4}, {}, 1};
        m.sections = LevelForm(1, 3);
        m.lead = LeadTimbre::Square;
        t.push_back(m);
    }
    {
        Tune m{"Level3", 62, true, 140, 6, 4004, {0, 6, 5, 6}, {3, 0, 4, 0}, {5, 3, 6, 4}, {}, 1};
        m.sections = LevelForm(2, 1);
        t.push_back(m);
    }
    {
        Tune m{"Bonus", 67, false, 150, 6, 5005, {0, 3, 4, 0}, {5, 3, 0, 4}, {3, 4, 5, 4}, {}, 1};
        m.sections = LevelForm(2, 0);
        t.push_back(m);
    }
    {
        // The boss's throne room: minor, fast, on driving drums and the saw
        // lead, darker chords than the stages have.
        Tune m{"Boss", 57, true, 150, 6, 7007, {0, 5, 6, 4}, {3, 4, 5, 4}, {5, 3, 6, 4}, {}, 1};
        m.sections = LevelForm(2, 1);
        m.lead = LeadTimbre::Saw;
        t.push_back(m);
    }
    {
        // Slow and sad, short, with soft drums; it loops from the start.
        Tune m{"GameOver", 64, true, 76, 6, 6006, {0, 3, 5, 4}, {5, 3, 0, 4}, {3, 3, 4, 4}, {}, 0};
        Section a = S(0, 0), a2 = S(0, 0, 1), b = S(1, 1), c = S(2, -1);
        // Fuller pad and lead than a stage tune: with the soft drums it
        // would otherwise sit a decibel or two under the others.
        for (Section* s : {&a, &a2, &b, &c}) {
            s->drums = 3;
            s->bass = 2;
            s->pad = 30;
            s->leadVol = 50;
        }
        a2.echo = true;
        c.arps = 16;
        m.sections = {a, a2, b, c};
        m.lead = LeadTimbre::Flute;
        t.push_back(m);
    }
    return t;
}

// A tiny module for the fuzz seeds: one short pattern, one instrument.
std::string TinyModule() {
    xm::Module m;
    m.name = "seed";
    m.channels = 2;
    m.restart = 0;
    std::vector<xm::Instrument> all = MakeInstruments();
    xm::Instrument in = all[size_t(kBell - 1)];
    in.sample.resize(128);
    in.loopLength = 128;
    m.instruments = {in};
    xm::Pattern p(8, 2);
    p.At(0, 0).note = 49;
    p.At(0, 0).instrument = 1;
    p.At(4, 1).note = 56;
    p.At(4, 1).instrument = 1;
    p.At(4, 1).volume = xm::Vol(32);
    m.patterns.push_back(p);
    m.orders = {0};
    return xm::Write(m);
}

// The tune as a hot-mixed module from another tracker: every sample
// normalised to full scale, every instrument and volume column at 64. Such
// modules test that the game's music mix never clips.
std::string LoudModule(const Tune& t) {
    xm::Module m = Compose(t);
    for (xm::Instrument& in : m.instruments) {
        int peak = 1;
        for (int16_t v : in.sample) peak = std::max(peak, std::abs(int(v)));
        for (int16_t& v : in.sample) v = int16_t(std::clamp(int(v) * 32767 / peak, -32768, 32767));
        in.volume = 64;
    }
    for (xm::Pattern& p : m.patterns)
        for (xm::Cell& c : p.cells)
            if (c.volume) c.volume = xm::Vol(64);
    return xm::Write(m);
}

// Eight channels of a full-scale square wave struck together: the worst a
// module can sum to.
std::string WallModule() {
    xm::Module m;
    m.name = "wall";
    m.channels = 8;
    m.restart = 0;
    xm::Instrument in;
    in.name = "square";
    in.sample.resize(200);
    for (size_t i = 0; i < in.sample.size(); ++i) in.sample[i] = i < 100 ? 32767 : -32768;
    in.loopLength = 200;
    m.instruments = {in};
    xm::Pattern p(16, 8);
    for (int ch = 0; ch < 8; ++ch) {
        p.At(0, ch).note = uint8_t(37 + (ch % 2) * 12);
        p.At(0, ch).instrument = 1;
        p.At(0, ch).volume = xm::Vol(64);
    }
    m.patterns.push_back(p);
    m.orders = {0};
    return xm::Write(m);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out, corpus, fixtures, stamp;
    if (!synth::ReadToolOptions(
            "musgen", "--out DIR [--corpus DIR] [--fixtures DIR] [--stamp FILE]", argc, argv,
            {{"--out", &out}, {"--corpus", &corpus}, {"--fixtures", &fixtures}, {"--stamp", &stamp}}))
        return 2;
    fs::create_directories(out / "Music");
    fs::create_directories(out / "Levels" / "Castle");
    std::string list = "; The music list, made by musgen.\n";
    for (const Tune& t : Tunes()) {
        std::string file = t.name + ".xm";
        if (!WriteBytes(out / "Music" / file, xm::Write(Compose(t)))) return 1;
        list += "*MUSIC " + t.name + "\n{\n    *FILE " + file + "\n    *ORDER 0\n    *ROW 0\n}\n";
    }
    if (!WriteBytes(out / "Music" / "Music.ini", list)) return 1;
    std::string play =
        "; The castle's play list: each level tune for two minutes.\n"
        "*TRACK Level1, 120\n*TRACK Level2, 120\n*TRACK Level3, 120\n";
    if (!WriteBytes(out / "Levels" / "Castle" / "music_list.ini", play)) return 1;
    if (!corpus.empty()) {
        fs::create_directories(corpus);
        WriteBytes(corpus / "tiny.xm", TinyModule());
    }
    if (!fixtures.empty()) {
        fs::create_directories(fixtures);
        for (const Tune& t : Tunes())
            if (!WriteBytes(fixtures / ("loud_" + t.name + ".xm"), LoudModule(t))) return 1;
        if (!WriteBytes(fixtures / "wall.xm", WallModule())) return 1;
    }
    if (!stamp.empty()) WriteBytes(stamp, "ok\n");
    return 0;
}
