#pragma once
// Mastering of the effects: every sound leaves the tool at one loudness
// with its peaks at or under -12 dBFS, so that many of them and the music
// can meet in the game's mix without reaching full scale. Loudness is the
// RMS of the sound's loudest 50 ms: short sounds count as the ear hears
// them, quieter than their peak says.

#include "tools/synth/Synth.h"

namespace master {

// Where a foreground sound sits: its loudest 50 ms at -21 dBFS RMS, its
// peaks under -12 dBFS.
constexpr double kLoudnessDb = -21.0;
constexpr double kPeakDb = -12.0;

// Sounds that play many at once or over and over stand this far under the
// others; their peaks come down with them.
enum class Place { Foreground, Soft, Ambient, Steps };  // see TrimDb
double TrimDb(Place p);

double Peak(const synth::Buffer& b);
// The RMS of the loudest 50 ms window (a shorter sound counts as padded
// with silence).
double Loudness(const synth::Buffer& b, int rate);
inline double Db(double linear) { return linear > 1e-9 ? 20.0 * std::log10(linear) : -180.0; }

// Scales to the loudness of its place; peaks that would pass the ceiling
// are rounded off by a soft limiter, and the sound scaled again, until it
// is at the loudness or its peaks are at the ceiling. Short fades at the
// ends follow.
void Master(synth::Buffer& b, int rate, Place place = Place::Foreground);

}  // namespace master
