#ifndef CRCSMTH_TRKPNG_COLOUR_CELLS_H_
#define CRCSMTH_TRKPNG_COLOUR_CELLS_H_

#include <cstddef>
#include <cstdint>

#include "trkpng/png_image.h"

// Set by the build to 1 where it carries the facts below.
#ifndef CRCSMTH_COLOUR_CELLS
#define CRCSMTH_COLOUR_CELLS 0
#endif

namespace crcsmth {

// What the 8-bit colours of each cube of 4 x 4 x 4 of them come to, worked
// out for all 16.7 million when trkpng is built, so that a photo's pixels,
// nearly every one a colour of its own, mostly need no search: where every
// colour of a cube matches the same entry (PaletteMatcher::MatchColour),
// that entry; and whether every one of them lies noticeably far from every
// entry. A build that could not run the program that works them out (the
// page, or a cross build with nothing to run its programs) goes without,
// and these know nothing.
inline constexpr std::size_t kColourCellCount = std::size_t{1} << 18;

// Cells are numbered in blocks of 4 x 4 x 4 of them (a block's 64 entries
// one cache line), so that the cells of a few neighbouring colours, as
// dithering asks one after another, are near one another in memory: the
// block's place (the top 4 bits of red, green and blue), then the cell's in
// the block (their next 2 bits).
inline std::size_t ColourCellOf(std::uint8_t red, std::uint8_t green,
                                std::uint8_t blue) {
  const auto r = std::size_t{red};
  const auto g = std::size_t{green};
  const auto b = std::size_t{blue};
  return ((r & 0xf0) << 10) | ((g & 0xf0) << 6) | ((b & 0xf0) << 2) |
         ((r & 0x0c) << 2) | (g & 0x0c) | ((b & 0x0c) >> 2);
}
inline std::size_t ColourCellOf(Rgba colour) {
  return ColourCellOf(colour.red, colour.green, colour.blue);
}

// The lowest colour of `cell`: its other colours add 0 to 3 to each of red,
// green and blue.
inline Rgba LowestColourOf(std::size_t cell) {
  const auto value = [cell](unsigned block_shift, unsigned cell_shift) {
    return static_cast<std::uint8_t>((cell >> block_shift & 15) << 4 |
                                     (cell >> cell_shift & 3) << 2);
  };
  return {value(14, 4), value(10, 2), value(6, 0), 255};
}

#if CRCSMTH_COLOUR_CELLS
// One entry per cell; one bit per cell, lowest first, in the bit sets.
extern const std::uint8_t kColourCellEntries[kColourCellCount];
extern const std::uint8_t kColourCellSingle[kColourCellCount / 8];
extern const std::uint8_t kColourCellFar[kColourCellCount / 8];
// The cells whose colours match two entries and all lie far from every
// entry; for each 64 cells, how many such come before them; and each such
// cell's two entries, the lower first, with which of its 64 colours take
// the higher (bit 16 r + 4 g + b, for the colour's place in the cube).
extern const std::uint64_t kColourCellPaired[kColourCellCount / 64];
extern const std::uint32_t kColourCellPairsBefore[kColourCellCount / 64];
extern const std::uint8_t kColourCellPairs[];
extern const std::uint64_t kColourCellPairTakers[];
#endif

// The entry that every colour of `cell` matches, where one entry is; -1
// where not. (A number rather than an optional keeps the loops that ask
// it in registers.)
inline int OnlyMatchOf(std::size_t cell) {
#if CRCSMTH_COLOUR_CELLS
  if ((kColourCellSingle[cell >> 3] >> (cell & 7) & 1) != 0) {
    return kColourCellEntries[cell];
  }
#else
  static_cast<void>(cell);
#endif
  return -1;
}

// Whether every colour of `cell` lies further than kNoticeableDistance from
// every entry (so is no entry's colour); false where not known.
inline bool FarFromEveryEntry(std::size_t cell) {
#if CRCSMTH_COLOUR_CELLS
  return (kColourCellFar[cell >> 3] >> (cell & 7) & 1) != 0;
#else
  static_cast<void>(cell);
  return false;
#endif
}

// How many bits of `word` are set, in a few steps: std::popcount is a call
// where the processor is not known to count them itself.
inline std::size_t BitsSet(std::uint64_t word) {
  word -= (word >> 1) & 0x5555555555555555u;
  word = (word & 0x3333333333333333u) + ((word >> 2) & 0x3333333333333333u);
  word = (word + (word >> 4)) & 0x0f0f0f0f0f0f0f0fu;
  return static_cast<std::size_t>((word * 0x0101010101010101u) >> 56);
}

// The entry `colour` matches, where its cell's colours all match one entry,
// or two and lie far from every entry; -1 where not known.
inline int KnownMatchOf(Rgba colour) {
  const std::size_t cell = ColourCellOf(colour);
  if (const int only = OnlyMatchOf(cell); only >= 0) return only;
#if CRCSMTH_COLOUR_CELLS
  const std::uint64_t word = kColourCellPaired[cell >> 6];
  const std::uint64_t bit = std::uint64_t{1} << (cell & 63);
  if ((word & bit) == 0) return -1;
  const std::size_t pair =
      kColourCellPairsBefore[cell >> 6] + BitsSet(word & (bit - 1));
  const unsigned place =
      (colour.red & 3u) << 4 | (colour.green & 3u) << 2 | (colour.blue & 3u);
  return kColourCellPairs[2 * pair +
                          (kColourCellPairTakers[pair] >> place & 1)];
#else
  return -1;
#endif
}

// Whether this build carries the cells' facts.
inline constexpr bool kHaveColourCells = CRCSMTH_COLOUR_CELLS != 0;

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_COLOUR_CELLS_H_
