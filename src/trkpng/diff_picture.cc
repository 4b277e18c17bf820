#include "trkpng/diff_picture.h"

#include <cstdint>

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
  return static_cast<std::uint8_t>(component * 2 / 5);
}

}  // namespace

std::vector<std::byte> EncodeDiff(const ImportResult& result, int scale) {
  std::vector<std::uint8_t> colours(kCanvasBytes * 3);  // rows 0-19 black
  for (std::size_t i = 0; i < result.pixels.size(); ++i) {
    Rgba colour = PreviewColour(result.pixels[i]);
    switch (result.changes[i]) {
      case PixelChange::kNone:
        colour = {Dim(colour.red), Dim(colour.green), Dim(colour.blue), 255};
        break;
      case PixelChange::kSlight:
        colour = kSlightColour;
        break;
      case PixelChange::kNoticeable:
        colour = kNoticeableColour;
        break;
    }
    std::uint8_t* pixel = &colours[(kTrackImageOffset + i) * 3];
    pixel[0] = colour.red;
    pixel[1] = colour.green;
    pixel[2] = colour.blue;
  }
  return EncodeRgbPng(colours, scale);
}

}  // namespace crcsmth
