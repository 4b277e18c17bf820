#ifndef CRCSMTH_TRKPNG_PNG_IMAGE_H_
#define CRCSMTH_TRKPNG_PNG_IMAGE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "picture/canvas.h"

namespace crcsmth {

// One colour as a PNG holds it: 8 bits each, alpha 255 for opaque.
struct Rgba {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  std::uint8_t alpha;
};

// A decoded 320 x 200 PNG, in the form it was stored.
struct PngPicture {
  bool indexed = false;
  // Indexed: one palette index a pixel, row after row.
  std::vector<std::uint8_t> indices;
  std::vector<Rgba> palette;  // with the tRNS alpha of each entry
  // Otherwise: one colour a pixel, row after row (greys, depths and
  // transparency all turned into 8-bit RGBA).
  std::vector<Rgba> colours;
};

// The canvas as an 8-bit indexed PNG with the default palette (each 6-bit
// intensity v as (v << 2) | (v >> 4)), every pixel a `scale` x `scale`
// block. REQUIRES: 1 <= scale <= 8.
std::vector<std::byte> EncodePreview(const Canvas& canvas, int scale);

// The largest PNG file that is read at all: a 320 x 200 picture at 16 bits
// and four channels, uncompressed, is far smaller.
inline constexpr std::uint64_t kMaxPngFileSize = 8u << 20;

// Decodes `png`, which must be 320 x 200 (checked from its header, before
// any pixel is decoded). Raises a Failure that says what is wrong: not a
// PNG, the wrong size ("is 640 x 480, not 320 x 200"), a damaged or
// truncated file. Memory stays within a few MiB whatever the file claims.
PngPicture DecodePng(std::span<const std::byte> png);

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_PNG_IMAGE_H_
