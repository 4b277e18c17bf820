#include "trkpng/dither.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "picture/track_image.h"
#include "trkpng/colour_cells.h"
#include "trkpng/palette_match.h"

namespace crcsmth {
namespace {

struct Light {
  double red = 0, green = 0, blue = 0;
};

Light LightOf(Rgba colour) {
  return {LinearOf(colour.red), LinearOf(colour.green), LinearOf(colour.blue)};
}

Light Scaled(const Light& error, double share) {
  return {error.red * share, error.green * share, error.blue * share};
}

Light Plus(const Light& sum, const Light& error, double share) {
  return {sum.red + error.red * share, sum.green + error.green * share,
          sum.blue + error.blue * share};
}

// Light kept within what a screen gives, as std::clamp keeps it.
double Clamped(double light) {
  return light < 0.0 ? 0.0 : light > 1.0 ? 1.0 : light;
}

// Dithers with `colour_of(i)`, the colour pixel i shows over black: one
// loop for each kind of picture, so that the loop asks nothing of the kind.
template <typename ColourOf>
void DitherWith(ColourOf colour_of, ImportResult& result) {
  // Dithering is asked for pictures of many colours, whose every pixel
  // asks the cells.
  WarmColourCells();
  PaletteMatcher matcher;
  std::array<Light, 256> shown;
  for (std::size_t i = 0; i < 256; ++i) {
    shown[i] = LightOf(PreviewColour(static_cast<std::uint8_t>(i)));
  }
  // The errors passed to the row below, one to spare at either end (column
  // x is at x + 1), and those this row got from the row above. The
  // pointers are kept apart from the vectors, and the counts kept here,
  // because every store of a pixel's byte could otherwise be any of them.
  std::vector<Light> above_errors(kCanvasWidth + 2);
  std::vector<Light> below_errors(kCanvasWidth + 2);
  Light* from_above = above_errors.data();
  Light* to_below = below_errors.data();
  std::uint8_t* const pixels = result.pixels.data();
  PixelChange* const changes = result.changes.data();
  std::size_t changed = 0;
  std::size_t noticeable = 0;
  const std::size_t first_row = kTrackImageOffset / kCanvasWidth;
  for (std::size_t y = first_row; y < kCanvasHeight; ++y) {
    const bool forward = (y - first_row) % 2 == 0;
    const std::ptrdiff_t ahead = forward ? 1 : -1;
    // What the pixel just before passes on, and what the slots below it
    // and below this pixel have gathered so far: a slot is stored once the
    // last pixel that reaches it is done, in the same order of sums.
    Light from_before{};
    Light below_before{};
    Light below_here{};
    auto column = static_cast<std::ptrdiff_t>(forward ? 1 : kCanvasWidth);
    for (std::size_t step = 0; step < kCanvasWidth; ++step, column += ahead) {
      const auto x = static_cast<std::size_t>(column - 1);
      const std::size_t i = y * kCanvasWidth + x;
      const std::size_t at = i - kTrackImageOffset;
      const Rgba seen = colour_of(i);
      // A colour far from every entry is none of them.
      const bool far = FarFromEveryEntry(ColourCellOf(seen));
      if (const std::optional<std::uint8_t> entry =
              far ? std::nullopt : DefaultPaletteEntry(seen)) {
        pixels[at] = *entry;
        to_below[column - ahead] = below_before;
        below_before = below_here;
        below_here = {};
        from_before = {};
        continue;
      }
      const Light& error = from_above[column];
      const Light light = LightOf(seen);
      // In the order the errors came: the row above's, then the pixel
      // before's.
      const Light target{
          Clamped(light.red + (error.red + from_before.red)),
          Clamped(light.green + (error.green + from_before.green)),
          Clamped(light.blue + (error.blue + from_before.blue))};
      // The entry that the nearest 8-bit colour matches: what the same
      // colour gets without dithering, and mostly known without a search.
      const std::uint8_t red = EightBitsOfLight(target.red);
      const std::uint8_t green = EightBitsOfLight(target.green);
      const std::uint8_t blue = EightBitsOfLight(target.blue);
      const Rgba carried{red, green, blue, 255};
      const int known = KnownMatchOf(carried);
      const std::uint8_t entry = known >= 0
                                     ? static_cast<std::uint8_t>(known)
                                     : matcher.MatchColour(carried).entry;
      pixels[at] = entry;
      const PixelChange change =
          far ? PixelChange::kNoticeable
              : ChangeOfDistance(SquaredDistance(
                    LabOfLinear(light.red, light.green, light.blue),
                    matcher.palette()[entry]));
      ++changed;
      changes[at] = change;
      if (change == PixelChange::kNoticeable) ++noticeable;
      const Light left{target.red - shown[entry].red,
                       target.green - shown[entry].green,
                       target.blue - shown[entry].blue};
      from_before = Scaled(left, 7.0 / 16.0);
      to_below[column - ahead] = Plus(below_before, left, 3.0 / 16.0);
      below_before = Plus(below_here, left, 5.0 / 16.0);
      below_here = Scaled(left, 1.0 / 16.0);
    }
    to_below[column - ahead] = below_before;
    to_below[column] = below_here;
    std::swap(from_above, to_below);
  }
  result.changed += changed;
  result.noticeable += noticeable;
}

}  // namespace

void DitherColours(const PngPicture& picture, ImportResult& result) {
  if (picture.indexed) {
    std::vector<Rgba> seen(picture.palette.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
      seen[i] = OverBlack(picture.palette[i]);
    }
    DitherWith([&](std::size_t i) { return seen[picture.indices[i]]; }, result);
  } else if (picture.opaque ||
             std::all_of(picture.colours.begin(), picture.colours.end(),
                         [](Rgba colour) { return colour.alpha == 255; })) {
    // The usual photo: nothing to blend.
    DitherWith([&](std::size_t i) { return picture.colours[i]; }, result);
  } else {
    DitherWith([&](std::size_t i) { return OverBlack(picture.colours[i]); },
               result);
  }
}

}  // namespace crcsmth
