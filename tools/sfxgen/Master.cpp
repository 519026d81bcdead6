#include "Master.h"

#include <algorithm>
#include <cmath>

using synth::Buffer;

namespace master {

namespace {

double FromDb(double db) { return std::pow(10.0, db / 20.0); }

// Linear under half the ceiling, then bending smoothly towards it: the
// shape of a peak is kept, only its top rounded.
void SoftLimit(Buffer& b, double ceiling) {
    const double knee = 0.5 * ceiling;
    const double room = ceiling - knee;
    for (float& v : b) {
        const double a = std::fabs(double(v));
        if (a <= knee) continue;
        const double y = knee + room * std::tanh((a - knee) / room);
        v = float(v < 0 ? -y : y);
    }
}

}  // namespace

double TrimDb(Place p) {
    switch (p) {
        case Place::Foreground:
            return 0.0;
        case Place::Soft:  // a bullet's flight; the monsters' jumps and landings; menus sliding
            return -6.0;
        case Place::Ambient:  // asked for every frame while a floor burns or lies frozen
            return -6.0;
        case Place::Steps:  // several monsters walk at once
            return -10.0;
    }
    return 0.0;
}

double Peak(const Buffer& b) {
    double m = 0;
    for (float v : b) m = std::max(m, std::fabs(double(v)));
    return m;
}

double Loudness(const Buffer& b, int rate) {
    const size_t w = std::max<size_t>(1, synth::Frames(0.05, rate));
    double sum = 0, best = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        sum += double(b[i]) * double(b[i]);
        if (i >= w) sum -= double(b[i - w]) * double(b[i - w]);
        best = std::max(best, sum);
    }
    return std::sqrt(std::max(0.0, best) / double(w));
}

void Master(Buffer& b, int rate, Place place) {
    const double trim = TrimDb(place);
    const double target = FromDb(kLoudnessDb + trim);
    const double ceiling = FromDb(kPeakDb + trim);
    for (int pass = 0; pass < 6; ++pass) {
        const double loud = Loudness(b, rate);
        if (loud < 1e-9) return;  // silence stays silence
        if (std::fabs(Db(loud / target)) < 0.05 && Peak(b) <= ceiling) break;
        synth::Scale(b, float(target / loud));
        if (Peak(b) > ceiling) SoftLimit(b, ceiling);
    }
    // The limiter's bend never reaches the ceiling, but a sound that needed
    // no limiting may still stand over it by rounding: the ceiling holds.
    const double peak = Peak(b);
    if (peak > ceiling) synth::Scale(b, float(ceiling / peak));
    synth::Declick(b, rate);
}

}  // namespace master
