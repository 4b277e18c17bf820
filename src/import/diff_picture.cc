#include "import/diff_picture.h"

#include <algorithm>
#include <cstdint>

#include "colour/palette_match.h"
#include "failure/failure.h"
#include "picture/track_image.h"
#include "png/picture_mark.h"
#include "png/png_image.h"

namespace crcsmth {
namespace {

// The marks, from Okabe and Ito's colours, which eyes of every kind of
// colour vision tell apart, and growing in lightness with the change: a
// drawing slightly off all over shows faint blue, large changes stand out.
constexpr Rgba kSlightColour = {0, 114, 178, 255};  // blue
constexpr Rgba kClearColour = {230, 159, 0, 255};   // orange
constexpr Rgba kLargeColour = {240, 228, 66, 255};  // yellow
// The picture is indexed: each entry's colour dimmed, but for the last
// three, which are black in the game's palette like entry 0, and so are
// free for the marks.
constexpr std::uint8_t kSlightIndex = 253;
constexpr std::uint8_t kClearIndex = 254;
constexpr std::uint8_t kLargeIndex = 255;

// Dimmed to two fifths, so that the marks stand out.
std::uint8_t Dim(std::uint8_t component) {
  return static_cast<std::uint8_t>(component * 2 / 5);
}

Rgba Dimmed(Rgba colour) {
  return {Dim(colour.red), Dim(colour.green), Dim(colour.blue), 255};
}

std::array<Rgba, 256> DiffPalette() {
  std::array<Rgba, 256> palette = PreviewPalette();
  for (Rgba& colour : palette) colour = Dimmed(colour);
  palette[kSlightIndex] = kSlightColour;
  palette[kClearIndex] = kClearColour;
  palette[kLargeIndex] = kLargeColour;
  return palette;
}

}  // namespace

Rgba ChangeMarkColour(PixelChange change) {
  switch (change) {
    case PixelChange::kSlight:
      return kSlightColour;
    case PixelChange::kClear:
      return kClearColour;
    case PixelChange::kLarge:
      return kLargeColour;
    case PixelChange::kNone:
      break;
  }
  return {0, 0, 0, 0};
}

std::vector<std::byte> EncodeDiff(const ImportResult& result, int scale) {
  std::vector<std::uint8_t> indices(kCanvasBytes);  // rows 0-19 black
  for (std::size_t i = 0; i < result.pixels.size(); ++i) {
    std::uint8_t& index = indices[kTrackImageOffset + i];
    switch (result.changes[i]) {
      case PixelChange::kNone:
        index = result.pixels[i];
        if (index >= kSlightIndex) index = 0;
        break;
      case PixelChange::kSlight:
        index = kSlightIndex;
        break;
      case PixelChange::kClear:
        index = kClearIndex;
        break;
      case PixelChange::kLarge:
        index = kLargeIndex;
        break;
    }
  }
  return EncodeMarkedPng(indices, scale, DiffPalette(), PictureKind::kChanges);
}

bool IsDiffPicture(std::span<const std::byte> png) {
  const auto key = [](Rgba c) {
    return (std::uint32_t{c.red} << 24) | (std::uint32_t{c.green} << 16) |
           (std::uint32_t{c.blue} << 8) | c.alpha;
  };
  std::vector<std::uint32_t> colours;
  for (const Rgba& colour : DiffPalette()) colours.push_back(key(colour));
  std::sort(colours.begin(), colours.end());
  try {
    const PngPicture picture = DecodePng(png);
    return picture.mixed_blocks == 0 &&
           EveryPixelIs(picture, 0, kCanvasBytes, [&](Rgba colour) {
             return std::binary_search(colours.begin(), colours.end(),
                                       key(colour));
           });
  } catch (const Failure&) {
    return false;
  }
}

}  // namespace crcsmth
