#ifndef CRCSMTH_TRKPNG_PALETTE_MATCH_H_
#define CRCSMTH_TRKPNG_PALETTE_MATCH_H_

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include "trkpng/png_image.h"

namespace crcsmth {

// The default palette entry that an 8-bit colour is, where it is one: each
// component is one of the usual 6-to-8-bit scalings of its top six bits
// (v * 4, v * 255 / 63 rounded, (v << 2) | (v >> 4)), and those six bits
// are an entry's; the lowest such entry.
std::optional<std::uint8_t> DefaultPaletteEntry(Rgba colour);

// Whether the opaque `colour` is default palette entry `entry` under one of
// those scalings.
bool ShowsAs(Rgba colour, std::uint8_t entry);

// Matches colours to the default palette.
class PaletteMatcher {
 public:
  PaletteMatcher();

  // The entry `colour` stands for: the one it is (DefaultPaletteEntry), or
  // else the nearest by CIE76 distance in CIELAB, the lowest on a tie.
  // Alpha blends the colour over black first. `exact` tells which it was.
  std::uint8_t Match(Rgba colour, bool& exact);

 private:
  struct Lab {
    double l, a, b;
  };
  static Lab ToLab(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

  std::array<Lab, 256> palette_;
  // Pictures hold few colours; each is matched once: its entry, and
  // whether it was exact.
  std::unordered_map<std::uint32_t, std::pair<std::uint8_t, bool>> known_;
};

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_PALETTE_MATCH_H_
