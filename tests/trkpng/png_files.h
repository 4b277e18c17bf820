#ifndef CRCSMTH_TESTS_TRKPNG_PNG_FILES_H_
#define CRCSMTH_TESTS_TRKPNG_PNG_FILES_H_

#include <cstdint>
#include <string>
#include <vector>

namespace crcsmth::testing {

// A PNG to write, in the terms of its header. `samples` holds the pixels as
// the PNG stores them (packed for depths under 8, 16-bit samples in host
// order), row after row.
struct PngToMake {
  std::uint32_t width = 320;
  std::uint32_t height = 200;
  std::uint8_t colour_type =
      2;  // 0 grey, 2 RGB, 3 indexed, 4 grey+alpha, 6 RGBA
  std::uint8_t bit_depth = 8;
  bool interlaced = false;
  std::vector<std::uint8_t> samples;
  std::vector<std::uint8_t> palette;        // RGB triples, for indexed
  std::vector<std::uint8_t> palette_alpha;  // tRNS, for indexed
};

// The bytes of that PNG, made by libspng.
std::string EncodePng(const PngToMake& wanted);

struct DecodedPng {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t colour_type = 0;
  std::uint8_t bit_depth = 0;
  std::vector<std::uint8_t> samples;  // as stored, for 8-bit indexed
  std::vector<std::uint8_t> palette;  // RGB triples
};

// Decodes a PNG the program wrote; fails the test if it cannot.
DecodedPng DecodePngFile(const std::string& bytes);

// The default palette as a preview holds it: each 6-bit intensity v of the
// golden file as (v << 2) | (v >> 4).
std::vector<std::uint8_t> PreviewPalette();

// `bytes` with the CRC of the chunk that starts at `offset` (its length
// field) made right again.
void FixChunkCrc(std::string& bytes, std::size_t offset);

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_TRKPNG_PNG_FILES_H_
