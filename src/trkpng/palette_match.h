#ifndef CRCSMTH_TRKPNG_PALETTE_MATCH_H_
#define CRCSMTH_TRKPNG_PALETTE_MATCH_H_

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "trkpng/png_image.h"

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
Rgba OverBlack(Rgba colour);

// A colour in CIELAB (D65 white), as paint programs mean sRGB.
struct Lab {
  double l, a, b;
};

// An sRGB component in linear light, 0 to 1.
double LinearOf(std::uint8_t component);

// The CIELAB colour of a linear-light colour (components 0 to 1).
Lab LabOfLinear(double red, double green, double blue);

// The CIELAB colour of an 8-bit sRGB colour.
Lab LabOf(Rgba colour);

// The square of the CIE76 distance.
double SquaredDistance(const Lab& a, const Lab& b);

// The colour of default palette entry `entry` as a preview shows it.
Rgba PreviewColour(std::uint8_t entry);

// Matches colours to the default palette.
class PaletteMatcher {
 public:
  PaletteMatcher();

  // The entry nearest to `lab` by CIE76 distance, the lowest on a tie: the
  // same entry as trying all 256, without trying them all.
  std::uint8_t Nearest(const Lab& lab) const;

  // The entry the opaque `colour` stands for: the one it is
  // (DefaultPaletteEntry), or else Nearest. `exact` tells which it was.
  std::uint8_t Match(Rgba colour, bool& exact);

  // The CIELAB colour of each entry, as a preview shows it.
  const std::array<Lab, 256>& palette() const { return palette_; }

 private:
  struct Candidate {
    Lab lab;
    std::uint8_t entry;
  };
  // Recently matched colours, by a hash of the colour: pictures repeat few
  // colours many times.
  struct Known {
    std::uint32_t colour = 0;  // RGB, with bit 31 set where the slot is used
    std::uint8_t entry = 0;
    bool exact = false;
  };

  std::array<Lab, 256> palette_;
  // The lowest entry of each distinct colour, by lightness.
  std::vector<Candidate> by_lightness_;
  std::vector<Known> known_;
};

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_PALETTE_MATCH_H_
