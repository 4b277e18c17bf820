#include "colour/dither.h"

#include <vector>

#include "colour/dither_pixels.h"
#include "picture/track_image.h"

namespace crcsmth {
namespace {

Light Scaled(const Light& error, double share) {
  return {error.red * share, error.green * share, error.blue * share};
}

Light Plus(const Light& sum, const Light& error, double share) {
  return {sum.red + error.red * share, sum.green + error.green * share,
          sum.blue + error.blue * share};
}

// Floyd and Steinberg's shares of a pixel's error, for the pixel after it,
// and behind, below and ahead in the row below; each times the strength,
// so that no pixel pays for it.
struct Shares {
  double after, behind, below, ahead;
};

Shares SharesOf(double strength) {
  return {7.0 / 16.0 * strength, 3.0 / 16.0 * strength, 5.0 / 16.0 * strength,
          1.0 / 16.0 * strength};
}

// What the pixels of a row pass on as they go: what the pixel just before
// passes to the next one, and what the slots of the row below behind it
// and below it have gathered so far. A slot is stored once the last pixel
// that reaches it is done, so the sums keep one order.
struct Carried {
  Light from_before{};
  Light below_before{};
  Light below_here{};

  // A pixel that passes nothing on; `slot` is the row below's slot behind
  // it, now complete.
  void PassNothing(Light& slot) {
    slot = below_before;
    below_before = below_here;
    below_here = {};
    from_before = {};
  }

  // A pixel whose entry's light fell short of its target by `left`.
  void Pass(const Light& left, const Shares& shares, Light& slot) {
    from_before = Scaled(left, shares.after);
    slot = Plus(below_before, left, shares.behind);
    below_before = Plus(below_here, left, shares.below);
    below_here = Scaled(left, shares.ahead);
  }
};

// What every row shares: the matcher, the light each entry shows, the
// shares of the error passed on, and the picture's pixels and changes.
struct Rows {
  PaletteMatcher& matcher;
  const std::array<Light, 256>& shown;
  Shares shares;
  bool grade;
  std::uint8_t* pixels;
  PixelChange* changes;
};

// Dithers row `y`, forward or back, with the errors `from_above` passed
// from the row above; gathers those for the row below in `to_below` and
// adds what changed to `counts`. Column x is at x + 1 in both. The
// pointers and counts are kept in locals, because every store of a pixel's
// byte could otherwise be any of them.
template <typename ColourOf, typename KeptOf>
void DitherRow(ColourOf colour_of, KeptOf kept_of, std::size_t y, bool forward,
               const Light* from_above, Light* to_below, const Rows& rows,
               ChangeCounts& counts) {
  std::uint8_t* const pixels = rows.pixels;
  PixelChange* const changes = rows.changes;
  PaletteMatcher& matcher = rows.matcher;
  const std::array<Light, 256>& shown = rows.shown;
  const Shares shares = rows.shares;
  std::size_t changed = 0;
  std::size_t noticeable = 0;
  const std::ptrdiff_t ahead = forward ? 1 : -1;
  Carried carried;
  auto column = static_cast<std::ptrdiff_t>(forward ? 1 : kCanvasWidth);
  for (std::size_t step = 0; step < kCanvasWidth; ++step, column += ahead) {
    const auto x = static_cast<std::size_t>(column - 1);
    const std::size_t i = y * kCanvasWidth + x;
    const std::size_t at = i - kTrackImageOffset;
    const Rgba seen = colour_of(i);
    const std::size_t cell = ColourCellOf(seen);
    std::uint8_t entry;
    PixelChange change;
    if (const std::optional<Taken> taken =
            TakenAsItIs(matcher, seen, cell, [&] { return kept_of(i); })) {
      entry = taken->entry;
      change = taken->change;
      carried.PassNothing(to_below[column - ahead]);
    } else {
      const Light& error = from_above[column];
      const Light light = LightOf(seen);
      // In the order the errors came: the row above's, then the pixel
      // before's.
      const Light before = carried.from_before;
      const Light target{Clamped(light.red + (error.red + before.red)),
                         Clamped(light.green + (error.green + before.green)),
                         Clamped(light.blue + (error.blue + before.blue))};
      // The entry that the nearest 8-bit colour matches: what the same
      // colour gets without dithering.
      entry = EntryOf(matcher, NearestColour(target));
      change = ChangeOfDithered(seen, cell, entry, rows.grade, [&] {
        return LabOfLinear(light.red, light.green, light.blue);
      });
      const Light& light_shown = shown[entry];
      carried.Pass(
          {target.red - light_shown.red, target.green - light_shown.green,
           target.blue - light_shown.blue},
          shares, to_below[column - ahead]);
    }
    pixels[at] = entry;
    if (change != PixelChange::kNone) {
      ++changed;
      changes[at] = change;
      if (IsNoticeable(change)) ++noticeable;
    }
  }
  to_below[column - ahead] = carried.below_before;
  to_below[column] = carried.below_here;
  counts.changed += changed;
  counts.noticeable += noticeable;
}

}  // namespace

ChangeCounts DiffuseErrors(const PngPicture& picture,
                           const DitherRequest& request, std::uint8_t* pixels,
                           PixelChange* changes) {
  PaletteMatcher matcher;
  const std::array<Light, 256> shown = EntryLights();
  return ForEachKind(
      picture, request.background, [&](auto colour_of, auto kept_of) {
        // The errors passed to the row below, one to spare at either end, and
        // those this row got from the row above.
        std::vector<Light> above_errors(kCanvasWidth + 2);
        std::vector<Light> below_errors(kCanvasWidth + 2);
        Light* from_above = above_errors.data();
        Light* to_below = below_errors.data();
        const Rows rows{
            matcher,       shown,  SharesOf(request.strength / 100.0),
            request.grade, pixels, changes};
        ChangeCounts counts;
        const std::size_t first_row = kTrackImageOffset / kCanvasWidth;
        for (std::size_t y = first_row; y < kCanvasHeight; ++y) {
          const bool forward = (y - first_row) % 2 == 0;
          DitherRow(colour_of, kept_of, y, forward, from_above, to_below, rows,
                    counts);
          std::swap(from_above, to_below);
        }
        return counts;
      });
}

std::array<Light, 256> EntryLights() {
  std::array<Light, 256> shown;
  for (std::size_t i = 0; i < 256; ++i) {
    shown[i] = LightOf(PreviewColour(static_cast<std::uint8_t>(i)));
  }
  return shown;
}

ChangeCounts DitherColours(const PngPicture& picture,
                           const DitherRequest& request,
                           std::span<std::uint8_t> pixels,
                           std::span<PixelChange> changes) {
  // Dithering is asked for pictures of many colours, whose every pixel
  // asks the cells.
  WarmColourCells();
  if (request.kind == DitherKind::kOrdered) {
    return DitherInPattern(picture, request, pixels.data(), changes.data());
  }
  return DiffuseErrors(picture, request, pixels.data(), changes.data());
}

}  // namespace crcsmth
