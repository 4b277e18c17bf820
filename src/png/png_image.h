#ifndef CRCSMTH_PNG_PNG_IMAGE_H_
#define CRCSMTH_PNG_PNG_IMAGE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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

  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A decoded PNG as 320 x 200 pixels, in the form it was stored.
struct PngPicture {
  bool indexed = false;
  // Indexed: one palette index a pixel, row after row.
  std::vector<std::uint8_t> indices;
  std::vector<Rgba> palette;  // with the tRNS alpha of each entry
  // Otherwise: one colour a pixel, row after row (greys, depths and
  // transparency all turned into 8-bit RGBA).
  std::vector<Rgba> colours;
  // A PNG of N times 320 x 200 (N from 2 to 8) is read as a preview at
  // scale N: each N x N block gives the colour most of its pixels have, the
  // first of them in reading order on a tie.
  int scale = 1;
  std::size_t mixed_blocks = 0;  // blocks that were not of one colour
  std::size_t outvoted = 0;      // their pixels of another colour than won
  // Every pixel's alpha is 255, as the file's kind says (colours with no
  // alpha and no colour key); false where only the pixels could tell.
  bool opaque = false;

  // The colour of pixel `i` (y * 320 + x).
  Rgba ColourAt(std::size_t i) const {
    return indexed ? palette[indices[i]] : colours[i];
  }
};

// Whether `test` holds for the colour of every pixel from `first` to
// before `last` of `picture`; for an indexed picture it is asked once for
// each palette entry only.
bool EveryPixelIs(const PngPicture& picture, std::size_t first,
                  std::size_t last, const std::function<bool(Rgba)>& test);

// The largest PNG file that is read at all.
inline constexpr std::uint64_t kMaxPngFileSize = std::uint64_t{64} << 20;

// Fails where a PNG file of `length` bytes is larger than kMaxPngFileSize.
void ExpectPngFileSize(std::uint64_t length);

// The largest scale of a preview.
inline constexpr int kMaxScale = 8;

// The default palette as a preview holds it: each 6-bit intensity v as
// (v << 2) | (v >> 4).
std::array<Rgba, 256> PreviewPalette();

// `indices`, `width` to a row, as an 8-bit indexed PNG with `palette`,
// every pixel a `scale` x `scale` block. REQUIRES: scale >= 1.
std::vector<std::byte> EncodeIndexedPng(std::span<const std::uint8_t> indices,
                                        std::size_t width, int scale,
                                        const std::array<Rgba, 256>& palette);

// The canvas as an 8-bit indexed PNG with the default palette (each 6-bit
// intensity v as (v << 2) | (v >> 4)), every pixel a `scale` x `scale`
// block, with the mark of a preview (see picture_mark.h). REQUIRES:
// 1 <= scale <= kMaxScale.
std::vector<std::byte> EncodePreview(const Canvas& canvas, int scale);

// 320 x 200 8-bit RGB colours, row after row, as a PNG, every pixel a
// `scale` x `scale` block. REQUIRES: colours.size() == 64000 * 3,
// 1 <= scale <= kMaxScale.
std::vector<std::byte> EncodeRgbPng(std::span<const std::uint8_t> colours,
                                    int scale);

// 320 x 200 8-bit RGBA colours, row after row, as a PNG. REQUIRES:
// colours.size() == 64000 * 4.
std::vector<std::byte> EncodeRgbaPng(std::span<const std::uint8_t> colours);

// Decodes `png`, which must be 320 x 200 or N times that (checked from its
// header, before any pixel is decoded); only the chunks ChunksToDecode keeps
// are read. Raises a Failure that says what is wrong: not a PNG, the wrong
// size ("is 640 x 480; a track is 320 x 200, ..."), a damaged or truncated
// file. Memory stays within a few MiB for every picture that is not
// interlaced, whatever the file claims.
PngPicture DecodePng(std::span<const std::byte> png);

}  // namespace crcsmth

#endif  // CRCSMTH_PNG_PNG_IMAGE_H_
