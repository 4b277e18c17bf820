#ifndef CRCSMTH_TESTS_SUPPORT_PNG_FILES_H_
#define CRCSMTH_TESTS_SUPPORT_PNG_FILES_H_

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
  // tRNS for grey (one value) or RGB (three): the colour that is
  // transparent.
  std::vector<std::uint16_t> colour_key;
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

// A chunk of `type` holding `data`, its checksum right.
std::string Chunk(const std::string& type, const std::string& data);

// `png` with `chunk` put in right after its header chunk.
std::string WithChunkAfterHeader(const std::string& png,
                                 const std::string& chunk);

// The offset of the first chunk of `type` in `png` (its length field).
std::size_t ChunkAt(const std::string& png, const std::string& type);

// The colours of `indices` in `palette` (RGB triples), as RGB triples.
std::vector<std::uint8_t> Rgb(const std::vector<std::uint8_t>& indices,
                              const std::vector<std::uint8_t>& palette);

// `bytes` with the CRC of the chunk that starts at `offset` (its length
// field) made right again.
void FixChunkCrc(std::string& bytes, std::size_t offset);

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_SUPPORT_PNG_FILES_H_
