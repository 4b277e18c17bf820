#include "trkpng/dither.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "picture/track_image.h"
#include "trkpng/palette_match.h"

namespace crcsmth {
namespace {

struct Light {
  double red = 0, green = 0, blue = 0;
};

Light LightOf(Rgba colour) {
  return {LinearOf(colour.red), LinearOf(colour.green), LinearOf(colour.blue)};
}

void Spread(Light& to, const Light& error, double share) {
  to.red += error.red * share;
  to.green += error.green * share;
  to.blue += error.blue * share;
}

}  // namespace

void DitherColours(const PngPicture& picture, ImportResult& result) {
  PaletteMatcher matcher;
  std::array<Light, 256> shown;
  for (std::size_t i = 0; i < 256; ++i) {
    shown[i] = LightOf(PreviewColour(static_cast<std::uint8_t>(i)));
  }
  // Each row's errors, one to spare at either end; column x is at x + 1.
  std::vector<Light> here(kCanvasWidth + 2);
  std::vector<Light> below(kCanvasWidth + 2);
  const std::size_t first_row = kTrackImageOffset / kCanvasWidth;
  for (std::size_t y = first_row; y < kCanvasHeight; ++y) {
    const bool forward = (y - first_row) % 2 == 0;
    const std::ptrdiff_t ahead = forward ? 1 : -1;
    for (std::size_t step = 0; step < kCanvasWidth; ++step) {
      const std::size_t x = forward ? step : kCanvasWidth - 1 - step;
      const std::size_t i = y * kCanvasWidth + x;
      const std::size_t at = i - kTrackImageOffset;
      const Rgba seen = OverBlack(picture.ColourAt(i));
      if (const std::optional<std::uint8_t> entry = DefaultPaletteEntry(seen)) {
        result.pixels[at] = *entry;
        continue;
      }
      const Light& error = here[x + 1];
      const Light light = LightOf(seen);
      Light target = light;
      target.red = std::clamp(target.red + error.red, 0.0, 1.0);
      target.green = std::clamp(target.green + error.green, 0.0, 1.0);
      target.blue = std::clamp(target.blue + error.blue, 0.0, 1.0);
      const std::uint8_t entry =
          matcher.Nearest(LabOfLinear(target.red, target.green, target.blue));
      result.pixels[at] = entry;
      CountChange(result, at,
                  ChangeOfDistance(SquaredDistance(
                      LabOfLinear(light.red, light.green, light.blue),
                      matcher.palette()[entry])));
      const Light left{target.red - shown[entry].red,
                       target.green - shown[entry].green,
                       target.blue - shown[entry].blue};
      const auto column = static_cast<std::ptrdiff_t>(x + 1);
      Spread(here[std::size_t(column + ahead)], left, 7.0 / 16.0);
      Spread(below[std::size_t(column - ahead)], left, 3.0 / 16.0);
      Spread(below[std::size_t(column)], left, 5.0 / 16.0);
      Spread(below[std::size_t(column + ahead)], left, 1.0 / 16.0);
    }
    std::swap(here, below);
    std::fill(below.begin(), below.end(), Light{});
  }
}

}  // namespace crcsmth
