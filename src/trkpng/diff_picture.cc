/*
 * Draws what an import changed as a PNG, and tells such a PNG from other pictures by its colours.
 * EncodeDiff and IsDiffPicture share the two mark colours and the dimming, so a change to either
 * alters both what is drawn and what is recognised.
 */
#include "trkpng/diff_picture.h"

#include <algorithm>
#include <cstdint>

#include "failure/failure.h"
#include "picture/track_image.h"
#include "trkpng/palette_match.h"
#include "trkpng/png_image.h"

namespace crcsmth {
namespace {

// Bright enough to stand out against any dimmed colour, and apart from each
// other for most eyes.
constexpr Rgba kSlightColour = {255, 255, 0, 255};      // yellow
constexpr Rgba kNoticeableColour = {255, 0, 255, 255};  // magenta

// Dimmed to two fifths, so that the marks stand out.
std::uint8_t Dim(std::uint8_t component) {
  // Worked out in int, so 255 * 2 does not wrap. The result is at most 102, so no dimmed colour
  // can equal a mark, which has components of 255.
  return static_cast<std::uint8_t>(component * 2 / 5);
}

Rgba Dimmed(Rgba colour) {
  return {Dim(colour.red), Dim(colour.green), Dim(colour.blue), 255};
}

}  // namespace

std::vector<std::byte> EncodeDiff(const ImportResult& result, int scale) {
  std::vector<std::uint8_t> colours(kCanvasBytes * 3);  // rows 0-19 black
  for (std::size_t i = 0; i < result.pixels.size(); ++i) {
    Rgba colour = PreviewColour(result.pixels[i]);
    switch (result.changes[i]) {
      case PixelChange::kNone:
        colour = Dimmed(colour);
        break;
      case PixelChange::kSlight:
        colour = kSlightColour;
        break;
      case PixelChange::kNoticeable:
        colour = kNoticeableColour;
        break;
    }
    // Entry 0 of `pixels` lands kTrackImageOffset pixels into the canvas, below the black rows, at
    // three bytes a pixel.
    std::uint8_t* pixel = &colours[(kTrackImageOffset + i) * 3];
    pixel[0] = colour.red;
    pixel[1] = colour.green;
    pixel[2] = colour.blue;
  }
  return EncodeRgbPng(colours, scale);
}

bool IsDiffPicture(std::span<const std::byte> png) {
  const auto key = [](Rgba c) {
    // Alpha is part of the key, so a pixel that is not opaque matches none of these colours.
    return (std::uint32_t{c.red} << 24) | (std::uint32_t{c.green} << 16) |
           (std::uint32_t{c.blue} << 8) | c.alpha;
  };
  std::vector<std::uint32_t> colours = {key(kSlightColour),
                                        key(kNoticeableColour)};
  for (unsigned entry = 0; entry < 256; ++entry) {
    colours.push_back(
        key(Dimmed(PreviewColour(static_cast<std::uint8_t>(entry)))));
  }
  std::sort(colours.begin(), colours.end());
  try {
    const PngPicture picture = DecodePng(png);
    if (picture.mixed_blocks > 0) return false;
    for (std::size_t i = 0; i < kCanvasBytes; ++i) {
      if (!std::binary_search(colours.begin(), colours.end(),
                              key(picture.ColourAt(i)))) {
        return false;
      }
    }
    return true;
  } catch (const Failure&) {
    // Bytes that do not decode are simply no such picture, and the caller sees no Failure.
    return false;
  }
}

}  // namespace crcsmth
