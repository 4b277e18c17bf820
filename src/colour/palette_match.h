#ifndef CRCSMTH_COLOUR_PALETTE_MATCH_H_
#define CRCSMTH_COLOUR_PALETTE_MATCH_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "png/png_image.h"

namespace crcsmth {

// The default palette entry that an 8-bit colour is, where it is one: each
// component is one of the usual 6-to-8-bit scalings of its top six bits
// (v * 4, v * 255 / 63 rounded, (v << 2) | (v >> 4)), and those six bits
// are an entry's; the lowest such entry. Alpha plays no part.
std::optional<std::uint8_t> DefaultPaletteEntry(Rgba colour);

// Whether the opaque `colour` is default palette entry `entry` under one of
// those scalings.
bool ShowsAs(Rgba colour, std::uint8_t entry);

// `colour` blended over black by its alpha, opaque.
Rgba BlendedOverBlack(Rgba colour);
inline Rgba OverBlack(Rgba colour) {
  return colour.alpha == 255 ? colour : BlendedOverBlack(colour);
}

// A colour in CIELAB, under the standard daylight white, as paint programs
// mean sRGB.
struct Lab {
  double l, a, b;
};

// Each 8-bit sRGB component in linear light, 0 to 1.
extern const std::array<double, 256> kLinearLight;

// An sRGB component in linear light.
inline double LinearOf(std::uint8_t component) {
  return kLinearLight[component];
}

// Light is taken to its 8-bit value in steps narrower than any value's
// share of light, even the darkest's, so that at most one value ends in a
// step.
inline constexpr std::size_t kLightSteps = 4096;
// The value of the light at the start of each step, and where each value's
// share of light ends, halfway to the next one's.
extern const std::array<std::uint8_t, kLightSteps + 1> kValueAtLightStep;
extern const std::array<double, 256> kValueEnds;

// The 8-bit sRGB component whose light is nearest to `light`, the higher
// on a tie. REQUIRES: 0 <= light <= 1.
inline std::uint8_t EightBitsOfLight(double light) {
  const auto step =
      static_cast<std::int32_t>(light * static_cast<double>(kLightSteps));
  const std::uint8_t value = kValueAtLightStep[std::size_t(step)];
  return light >= kValueEnds[value] ? static_cast<std::uint8_t>(value + 1)
                                    : value;
}

// The CIELAB colour of a linear-light colour (components 0 to 1).
Lab LabOfLinear(double red, double green, double blue);

// The CIELAB colour of an 8-bit sRGB colour.
Lab LabOf(Rgba colour);

// The square of the CIE76 distance.
inline double SquaredDistance(const Lab& a, const Lab& b) {
  const double dl = a.l - b.l;
  const double da = a.a - b.a;
  const double db = a.b - b.b;
  return dl * dl + da * da + db * db;
}

// The colour of default palette entry `entry` as a preview shows it.
Rgba PreviewColour(std::uint8_t entry);

// What a colour became.
struct Match {
  std::uint8_t entry;
  bool exact;               // the colour is that entry's
  double squared_distance;  // between the two in CIELAB, 0 where exact
};

class NearestSearch;

// Which entries can be the nearest to a colour, for each finest cell of the
// nearest-colour search that colours reach: as NearestSearch::KnownCells
// holds them. The matcher carries these built in (default_cells.inc, which
// tools/write_default_cells writes from this); working them out takes a
// second or so.
struct CellLists {
  std::vector<std::uint8_t> counts;
  std::vector<std::uint8_t> points;
};
CellLists WorkOutDefaultCells();

// The lists the matcher carries built in.
CellLists BuiltInDefaultCells();

// Matches colours to the default palette.
class PaletteMatcher {
 public:
  PaletteMatcher();
  ~PaletteMatcher();

  // The entry nearest to `lab` by CIE76 distance, the lowest on a tie: the
  // same entry as trying all 256, found among a few candidates. Sets
  // `squared_distance`, where given, to the entry's.
  std::uint8_t Nearest(const Lab& lab,
                       double* squared_distance = nullptr) const;

  // What the opaque `colour` stands for: the entry it is
  // (DefaultPaletteEntry), or else Nearest.
  Match MatchColour(Rgba colour);

  // The CIELAB colour of each entry, as a preview shows it.
  const std::array<Lab, 256>& palette() const;

 private:
  // Recently matched colours, by a hash of the colour: pictures repeat few
  // colours many times. A match's fields are kept apart from a Match, whose
  // padding would make each slot half as large again.
  struct Known {
    double squared_distance = 0;
    std::uint32_t colour = 0;  // RGB, with bit 31 set where the slot is used
    std::uint8_t entry = 0;
    bool exact = false;
  };

  std::unique_ptr<const NearestSearch> search_;
  std::vector<Known> known_;
};

}  // namespace crcsmth

#endif  // CRCSMTH_COLOUR_PALETTE_MATCH_H_
