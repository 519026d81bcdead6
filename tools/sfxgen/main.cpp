// sfxgen: makes every sound effect of the game and its four sound banks.
//
//   sfxgen --out GENDATA [--fixtures DIR] [--corpus DIR] [--stamp FILE]
//
// GENDATA receives "Sound/<Group>_<Name>.ogg" and "Sound/<Group>.ini".
// --fixtures writes the small decoder fixtures the tests read; --corpus a
// few sounds as fuzz seeds.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Master.h"
#include "OggWriter.h"
#include "Sounds.h"
#include "tools/common/WriteThrough.h"
#include "tools/synth/ToolMain.h"

namespace fs = std::filesystem;

namespace {

// Through a temporary file; a failure is logged with the tool's name.
bool WriteBytes(const fs::path& p, const std::string& bytes) {
    // Replaces the whole file with the given bytes; callers get false on failure and decide
    // whether to stop.
    return toolfile::WriteThrough("sfxgen", p.string(), bytes);
}

// Takes one sample vector per channel, so a mono sound is a list of one. A failed encode ends the
// process with code 1, so callers get a finished stream and need no check. A stream appended to
// another is given its own serial.
std::string Encode(const std::vector<std::vector<float>>& ch, int rate, int serial = 1) {
    std::string out;
    if (!EncodeOgg(ch, rate, 0.5f, serial, out)) {
        std::fprintf(stderr, "sfxgen: encoding failed\n");
        std::exit(1);
    }
    return out;
}

// Encoded so that the decoded peaks stay where the mastering put them: the
// encoder's ringing lifts the peaks of bright noisy sounds by up to 2 dB,
// and such a sound is encoded again a little quieter.
std::string EncodeUnderPeak(synth::Buffer& pcm, int rate) {
    const double want = master::Peak(pcm) * 1.02;
    std::string ogg = Encode({pcm}, rate);
    for (int pass = 0; pass < 4; ++pass) {
        const double got = DecodedPeak(ogg);
        if (got <= want || got <= 0) break;
        synth::Scale(pcm, float(want / got * 0.99));
        ogg = Encode({pcm}, rate);
    }
    return ogg;
}

// The frame count is truncated, where synth::Frames rounds: 0.25 s at 22050 Hz gives 5512 frames
// here, not 5513.
std::vector<float> Sine(double hz, double amp, double seconds, int rate) {
    std::vector<float> b(size_t(seconds * rate));
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = float(amp * std::sin(2 * synth::kPi * hz * double(i) / rate));
    return b;
}

bool WriteFixtures(const fs::path& dir) {
    fs::create_directories(dir);
    bool ok = true;
    std::string mono22 = Encode({Sine(440, 0.5, 0.5, 22050)}, 22050);
    std::string mono44 = Encode({Sine(440, 0.5, 0.5, 44100)}, 44100);
    std::string stereo = Encode({Sine(440, 0.5, 0.25, 44100), Sine(660, 0.25, 0.25, 44100)}, 44100);
    std::string three =
        Encode({Sine(440, 0.3, 0.2, 44100), Sine(550, 0.3, 0.2, 44100), Sine(660, 0.3, 0.2, 44100)}, 44100);
    std::string empty = Encode({std::vector<float>()}, 44100);
    // The results are joined with &= rather than &&, so one failed write doesn't keep the later
    // fixtures from being tried.
    ok &= WriteBytes(dir / "mono22050.ogg", mono22);
    ok &= WriteBytes(dir / "mono44100.ogg", mono44);
    ok &= WriteBytes(dir / "stereo.ogg", stereo);
    ok &= WriteBytes(dir / "three_channels.ogg", three);
    ok &= WriteBytes(dir / "empty.ogg", empty);
    // Chained streams: a second one of the same format is played after the
    // first; one of another format is not.
    ok &= WriteBytes(dir / "chained_same.ogg", mono44 + Encode({Sine(440, 0.5, 0.5, 44100)}, 44100, 2));
    // The second stream differs in both rate and channel count: 22050 Hz stereo after 44100 Hz
    // mono.
    ok &= WriteBytes(dir / "chained_other.ogg",
                     mono44 + Encode({Sine(440, 0.5, 0.25, 22050), Sine(440, 0.5, 0.25, 22050)}, 22050, 2));
    // Cut in the middle of the audio pages, well past the headers.
    std::vector<float> hiss = Sine(440, 0.4, 2.0, 44100);
    // Fixed seeds keep the fixtures the same from run to run. The hiss adds at most 0.1 to a tone
    // of 0.4, so the peak stays within 0.5.
    synth::Noise hn(5);
    for (float& v : hiss) v += 0.1f * hn.White();
    std::string longer = Encode({hiss}, 44100);
    // Multiply before dividing: in integers, 7 / 10 first would give 0 and an empty file.
    ok &= WriteBytes(dir / "truncated.ogg", longer.substr(0, longer.size() * 7 / 10));
    ok &= WriteBytes(dir / "headers_cut.ogg", mono44.substr(0, 60));
    std::string junk;
    synth::Noise n(99);
    // The top byte is taken because the low bits of this kind of generator repeat quickly; the
    // lowest one merely alternates.
    for (int i = 0; i < 6000; ++i) junk.push_back(char(n.Next() >> 24));
    ok &= WriteBytes(dir / "not_ogg_small.bin", junk.substr(0, 1000));
    ok &= WriteBytes(dir / "not_ogg_big.bin", junk);
    return ok;
}

// The *FILE name must match the one main builds for the sound, group + "_" + name + ".ogg". An
// empty list gives just the heading line.
std::string BankText(const std::string& group, const std::vector<const SoundDef*>& defs) {
    std::string t = "; " + group + " sounds, made by sfxgen.\n";
    for (const SoundDef* d : defs) {
        t += "*SOUND " + std::string(d->name) + "\n{\n";
        t += "    *FILE " + group + "_" + d->name + ".ogg\n";
        if (d->maxSources) t += "    *MAX_SOURCES " + std::to_string(d->maxSources) + "\n";
        if (d->terrific) t += "    *TERRIFIC\n";
        t += "}\n";
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out, fixtures, corpus, stamp;
    if (!synth::ReadToolOptions(
            "sfxgen", "--out DIR [--fixtures DIR] [--corpus DIR] [--stamp FILE]", argc, argv,
            {{"--out", &out}, {"--fixtures", &fixtures}, {"--corpus", &corpus}, {"--stamp", &stamp}}))
        return 2;
    fs::path soundDir = out / "Sound";
    fs::create_directories(soundDir);
    std::map<std::string, std::vector<const SoundDef*>> groups;
    for (const char* g : {"Creatures", "Effects", "Menu", "Bullets"}) groups[g];
    std::vector<SoundDef> all = AllSounds();
    all.insert(all.end(), MonsterSounds().begin(), MonsterSounds().end());
    all.insert(all.end(), BulletSounds().begin(), BulletSounds().end());
    for (const SoundDef& d : all) {
        synth::Buffer pcm = d.make(d.rate);
        std::string ogg = EncodeUnderPeak(pcm, d.rate);
        std::string file = std::string(d.group) + "_" + d.name + ".ogg";
        if (!WriteBytes(soundDir / file, ogg)) return 1;
        groups[d.group].push_back(&d);
        if (!corpus.empty() && (!std::strcmp(d.name, "Keypressed") || !std::strcmp(d.name, "Click"))) {
            fs::create_directories(corpus);
            WriteBytes(corpus / file, ogg);
        }
    }
    for (auto& [group, defs] : groups) {
        if (!WriteBytes(soundDir / (group + ".ini"), BankText(group, defs))) return 1;
    }
    if (!fixtures.empty() && !WriteFixtures(fixtures)) {
        std::fprintf(stderr, "sfxgen: cannot write the fixtures\n");
        return 1;
    }
    if (!stamp.empty()) WriteBytes(stamp, "ok\n");
    return 0;
}
