#pragma once
// JPEG decoding and encoding for the graphics layer, over libjpeg-turbo.
// Neither call ever ends the process: a broken file is an error result.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platjpeg {

// Decodes a whole JPEG file held in memory into 4 bytes per pixel, blue,
// green, red and a fourth byte of no meaning, rows top-down, tightly packed.
// CMYK and YCCK files are turned into colour; their inks count as inverted
// when the file has Adobe's marker (as Adobe's tools write them).
// Pictures of more than maxPixels pixels are refused before anything is
// allocated. On failure returns false and puts the decoder's message in
// *error (when given); out is then empty.
bool DecodeBGRX(const uint8_t* data, size_t size, size_t maxPixels, std::vector<uint8_t>& out, int& width,
                int& height, std::string* error);

// Encodes rows of red, green, blue bytes (rowBytes apart, top row first)
// as a baseline JPEG of the given quality (1..100).
bool EncodeRGB(const uint8_t* rgb, int width, int height, int rowBytes, int quality,
               std::vector<uint8_t>& out, std::string* error);

}  // namespace platjpeg
