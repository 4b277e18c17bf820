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

// Bright enough to stand out against any dimmed colour, and apart from each
// other for most eyes.
constexpr Rgba kSlightColour = {255, 255, 0, 255};      // yellow
constexpr Rgba kNoticeableColour = {255, 0, 255, 255};  // magenta
// The picture is indexed: each entry's colour dimmed, but for the last two,
// which are black in the game's palette like entry 0, and so are free for
// the marks.
constexpr std::uint8_t kSlightIndex = 254;
constexpr std::uint8_t kNoticeableIndex = 255;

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
  palette[kNoticeableIndex] = kNoticeableColour;
  return palette;
}

}  // namespace

std::vector<std::byte> EncodeDiff(const ImportResult& result, int scale) {
  std::vector<std::uint8_t> indices(kCanvasBytes);  // rows 0-19 black
  for (std::size_t i = 0; i < result.pixels.size(); ++i) {
    std::uint8_t& index = indices[kTrackImageOffset + i];
    switch (result.changes[i]) {
      case PixelChange::kNone:
        index = result.pixels[i];
        if (index == kSlightIndex || index == kNoticeableIndex) index = 0;
        break;
      case PixelChange::kSlight:
        index = kSlightIndex;
        break;
      case PixelChange::kNoticeable:
        index = kNoticeableIndex;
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
