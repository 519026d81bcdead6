#pragma once
// Float PCM -> Ogg Vorbis bytes through libvorbisenc.

#include <cstdint>
#include <string>
#include <vector>

// channels holds one buffer per channel, all the same length. `serial`
// names the logical stream (chained streams need different ones).
bool EncodeOgg(const std::vector<std::vector<float>>& channels, int rate, float quality, int serial,
               std::string& out);

// The highest sample (of full scale 1) of Ogg Vorbis bytes as a player
// decodes them: the encoding moves peaks a little. -1 when they do not decode.
double DecodedPeak(const std::string& ogg);
