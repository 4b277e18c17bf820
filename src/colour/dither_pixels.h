// What the two kinds of dithering share: light, the rule of the pixels
// that keep or take an entry as they are, and a loop for each kind of
// picture.
#ifndef CRCSMTH_COLOUR_DITHER_PIXELS_H_
#define CRCSMTH_COLOUR_DITHER_PIXELS_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "colour/colour_cells.h"
#include "colour/palette_match.h"

namespace crcsmth {

struct Light {
  double red = 0, green = 0, blue = 0;
};

inline Light LightOf(Rgba colour) {
  return {LinearOf(colour.red), LinearOf(colour.green), LinearOf(colour.blue)};
}

// Light kept within what a screen gives, as std::clamp keeps it.
inline double Clamped(double light) {
  return light < 0.0 ? 0.0 : light > 1.0 ? 1.0 : light;
}

// The 8-bit colour nearest to `light`, each component clamped.
inline Rgba NearestColour(const Light& light) {
  return {EightBitsOfLight(Clamped(light.red)),
          EightBitsOfLight(Clamped(light.green)),
          EightBitsOfLight(Clamped(light.blue)), 255};
}

// The entry an 8-bit colour matches: mostly known without a search.
inline std::uint8_t EntryOf(PaletteMatcher& matcher, Rgba colour) {
  const int known = KnownMatchOf(colour);
  return known >= 0 ? static_cast<std::uint8_t>(known)
                    : matcher.MatchColour(colour).entry;
}

// The light each entry shows.
std::array<Light, 256> EntryLights();

// DitherColours for each kind.
ChangeCounts DiffuseErrors(const PngPicture& picture,
                           const DitherRequest& request, std::uint8_t* pixels,
                           PixelChange* changes);
ChangeCounts DitherInPattern(const PngPicture& picture,
                             const DitherRequest& request, std::uint8_t* pixels,
                             PixelChange* changes);

// The entry a pixel of colour `seen` takes without dithering, if any, and
// how far it moved: the one it keeps (`kept()`, -1 where none), or the
// nearest where that lies within kNoticeableDistance. A colour whose cell
// (`cell`, ColourCellOf it) lies far from every entry takes none, unasked.
struct Taken {
  std::uint8_t entry;
  PixelChange change;
};
template <typename Kept>
std::optional<Taken> TakenAsItIs(PaletteMatcher& matcher, Rgba seen,
                                 std::size_t cell, Kept kept) {
  if (FarFromEveryEntry(cell)) return std::nullopt;
  if (const int entry = kept(); entry >= 0) {
    return Taken{static_cast<std::uint8_t>(entry), PixelChange::kNone};
  }
  const Match match = matcher.MatchColour(seen);
  if (match.squared_distance > kNoticeableDistance * kNoticeableDistance) {
    return std::nullopt;
  }
  return Taken{match.entry, ChangeOfDistance(match.squared_distance)};
}

// How far the colour `seen`, which lies further than kNoticeableDistance
// from every entry, moved to `entry`: kClear where not asked to `grade`;
// mostly known from its cell (`cell`), which may lie further than
// kLargeDistance from every entry, or within it of the entry it matches;
// else worked out, `lab()` giving LabOf it.
template <typename LabOfSeen>
PixelChange ChangeOfDithered(Rgba seen, std::size_t cell, std::uint8_t entry,
                             bool grade, LabOfSeen lab) {
  // A pixel that is dithered lies further than that from every entry.
  if (!grade) return PixelChange::kClear;
  const PixelChange change = FarChangeOf(cell);
  if (change == PixelChange::kLarge ||
      (change == PixelChange::kClear &&
       KnownMatchOf(seen, cell) == int{entry})) {
    return change;
  }
  return ChangeFrom(lab(), seen, entry);
}

// Calls `dither(colour_of, kept_of)` with, for pixel i, colour_of(i), its
// colour blended over the background's, and kept_of(i), the entry it keeps
// as it is (KeptEntry) or -1: a loop for each kind of picture, so that the
// loop asks nothing of the kind.
template <typename Dither>
ChangeCounts ForEachKind(const PngPicture& picture, std::uint8_t background,
                         Dither dither) {
  const Rgba ground = PreviewColour(background);
  const auto kept = [&](Rgba colour, std::optional<std::uint8_t> index) {
    const std::optional<std::uint8_t> entry =
        KeptEntry(colour, index, background);
    return entry ? int{*entry} : -1;
  };
  if (picture.indexed) {
    std::array<Rgba, 256> seen{};
    std::array<int, 256> keeps{};
    for (std::size_t i = 0; i < picture.palette.size(); ++i) {
      seen[i] = Over(picture.palette[i], ground);
      keeps[i] = kept(picture.palette[i], static_cast<std::uint8_t>(i));
    }
    return dither([&](std::size_t i) { return seen[picture.indices[i]]; },
                  [&](std::size_t i) { return keeps[picture.indices[i]]; });
  }
  const auto& colours = picture.colours;
  if (picture.opaque ||
      std::all_of(colours.begin(), colours.end(),
                  [](Rgba colour) { return colour.alpha == 255; })) {
    // The usual photo: nothing to blend.
    return dither([&](std::size_t i) { return colours[i]; },
                  [&](std::size_t i) {
                    const std::optional<std::uint8_t> entry =
                        DefaultPaletteEntry(colours[i]);
                    return entry ? int{*entry} : -1;
                  });
  }
  return dither([&](std::size_t i) { return Over(colours[i], ground); },
                [&](std::size_t i) { return kept(colours[i], {}); });
}

}  // namespace crcsmth

#endif  // CRCSMTH_COLOUR_DITHER_PIXELS_H_
