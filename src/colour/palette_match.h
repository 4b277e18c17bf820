#ifndef CRCSMTH_COLOUR_PALETTE_MATCH_H_
#define CRCSMTH_COLOUR_PALETTE_MATCH_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "colour/cielab.h"
#include "colour/colour_change.h"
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

// `colour` blended over the opaque `ground` by its alpha, opaque: each
// component (c * alpha + g * (255 - alpha)) / 255, rounded.
Rgba BlendedOver(Rgba colour, Rgba ground);
inline Rgba Over(Rgba colour, Rgba ground) {
  return colour.alpha == 255 ? colour : BlendedOver(colour, ground);
}
inline Rgba OverBlack(Rgba colour) { return Over(colour, {0, 0, 0, 255}); }

// The colour of default palette entry `entry` as a preview shows it.
Rgba PreviewColour(std::uint8_t entry);

// The entry that a pixel of a PNG keeps as it is, with no search: the
// background where the pixel is transparent; else, with its colour blended
// over the background's, its own index where it has one (an indexed PNG's)
// and that colour is that entry's, or the entry the colour is
// (DefaultPaletteEntry). None where the colour is no entry's.
std::optional<std::uint8_t> KeptEntry(Rgba colour,
                                      std::optional<std::uint8_t> index,
                                      std::uint8_t background);

// How far the opaque `colour` lies from default palette entry `entry`, as
// a PixelChange: kNone where it is that entry's colour, and exact at the
// bounds, as MatchColour is.
PixelChange ChangeTo(Rgba colour, std::uint8_t entry);

// The same for a colour that is not `entry`'s, given LabOf it as `lab`.
PixelChange ChangeFrom(const Lab& lab, Rgba colour, std::uint8_t entry);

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
  // (DefaultPaletteEntry), or else the nearest to its CIELAB colour by the
  // formula (cielab.h), the lowest on a tie, exactly: it is looked for
  // from LabOf's colour, and where another entry lies within twice
  // kLabError as near, or the distance within kLabError of a bound of
  // PixelChange, from PreciseLabOf's, which no host rounds otherwise.
  Match MatchColour(Rgba colour);

  // The CIELAB colour of each entry, as a preview shows it (PreciseLabOf).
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
