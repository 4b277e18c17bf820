#ifndef CRCSMTH_COLOUR_COLOUR_CELLS_H_
#define CRCSMTH_COLOUR_COLOUR_CELLS_H_

#include <cstddef>
#include <cstdint>

#include "colour/colour_change.h"
#include "png/png_image.h"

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

// The cells whose colours all lie far from every entry and match two
// entries are pairs, those that match three or four are quads; each kind is
// numbered in the order of its cells.
inline constexpr unsigned kFirstQuadMark = 64;  // a quad's mark, below
inline constexpr unsigned kUnknownMark = 255;

// The page carries the facts packed and unpacks them as it starts
// (CRCSMTH_COLOUR_CELLS_PACKED), so there they cannot be constants.
#if CRCSMTH_COLOUR_CELLS_PACKED
#define CRCSMTH_CELLS_CONST
#else
#define CRCSMTH_CELLS_CONST const
#endif

#if CRCSMTH_COLOUR_CELLS
// For each cell: where one entry matches all its colours, that entry (and
// the cell's bit in kColourCellSingle is set); for the nth pair among the
// 64 cells of a block, n; for the nth quad, kFirstQuadMark + n; else
// kUnknownMark. One bit per cell, lowest first, in the bit sets.
extern CRCSMTH_CELLS_CONST std::uint8_t kColourCellEntries[kColourCellCount];
extern CRCSMTH_CELLS_CONST std::uint8_t kColourCellSingle[kColourCellCount / 8];
extern CRCSMTH_CELLS_CONST std::uint8_t kColourCellFar[kColourCellCount / 8];
// Of the far cells, those whose every colour lies further than
// kLargeDistance from every entry, and those whose every colour lies
// within it of the entry it matches.
extern CRCSMTH_CELLS_CONST std::uint8_t kColourCellLarge[kColourCellCount / 8];
extern CRCSMTH_CELLS_CONST std::uint8_t kColourCellClear[kColourCellCount / 8];
// For each block, how many pairs and quads come before it. For each pair,
// its two entries, the lower in the low byte, and the number of its mask
// in the top 16 bits: pairs share few masks, so each is kept once. A mask
// says which of a cell's 64 colours take the higher entry (bit 16 r + 4 g
// + b, for the colour's place in the cell). For each quad, its entries
// from the lowest (a triple's last twice), and the place in them that each
// colour takes, in two bit sets: the place's low bit, then its high bit.
extern CRCSMTH_CELLS_CONST std::uint32_t
    kColourCellPairsBefore[kColourCellCount / 64];
extern CRCSMTH_CELLS_CONST std::uint32_t kColourCellPairs[];
extern CRCSMTH_CELLS_CONST std::uint64_t kColourCellPairMasks[];
extern CRCSMTH_CELLS_CONST std::uint32_t
    kColourCellQuadsBefore[kColourCellCount / 64];
extern CRCSMTH_CELLS_CONST std::uint8_t kColourCellQuads[];
extern CRCSMTH_CELLS_CONST std::uint64_t kColourCellQuadTakers[];
#endif

#if CRCSMTH_COLOUR_CELLS
// Whether `cell`'s bit is set in the bit set `bits`.
inline bool CellBit(const std::uint8_t (&bits)[kColourCellCount / 8],
                    std::size_t cell) {
  return (bits[cell >> 3] >> (cell & 7) & 1) != 0;
}
#endif

// The entry that every colour of `cell` matches, where one entry is; -1
// where not. (A number rather than an optional keeps the loops that ask
// it in registers.)
inline int OnlyMatchOf(std::size_t cell) {
#if CRCSMTH_COLOUR_CELLS
  if (CellBit(kColourCellSingle, cell)) return kColourCellEntries[cell];
#else
  static_cast<void>(cell);
#endif
  return -1;
}

// Whether every colour of `cell` lies further than kNoticeableDistance from
// every entry (so is no entry's colour); false where not known.
inline bool FarFromEveryEntry(std::size_t cell) {
#if CRCSMTH_COLOUR_CELLS
  return CellBit(kColourCellFar, cell);
#else
  static_cast<void>(cell);
  return false;
#endif
}

// How far every colour of `cell` lies from the entry it matches, where the
// cell lies far from every entry and that is the same PixelChange for all
// its colours: kClear or kLarge; kNone where not known.
inline PixelChange FarChangeOf(std::size_t cell) {
#if CRCSMTH_COLOUR_CELLS
  if (CellBit(kColourCellLarge, cell)) return PixelChange::kLarge;
  if (CellBit(kColourCellClear, cell)) return PixelChange::kClear;
#else
  static_cast<void>(cell);
#endif
  return PixelChange::kNone;
}

// The entry `colour` matches, where its cell (`cell`, ColourCellOf it)'s
// colours all match one entry, or two to four and lie far from every
// entry; -1 where not known. The
// cell's byte, read alongside its single bit, says where its pair or quad
// is, so no bits need counting.
inline int KnownMatchOf(Rgba colour, std::size_t cell) {
#if CRCSMTH_COLOUR_CELLS
  const unsigned mark = kColourCellEntries[cell];
  if (CellBit(kColourCellSingle, cell)) return static_cast<int>(mark);
  const unsigned place =
      (colour.red & 3u) << 4 | (colour.green & 3u) << 2 | (colour.blue & 3u);
  if (mark < kFirstQuadMark) {
    const std::uint32_t pair =
        kColourCellPairs[kColourCellPairsBefore[cell >> 6] + mark];
    const bool higher = (kColourCellPairMasks[pair >> 16] >> place & 1) != 0;
    return static_cast<int>(pair >> (higher ? 8 : 0) & 0xff);
  }
  if (mark < kUnknownMark) {
    const std::size_t quad =
        kColourCellQuadsBefore[cell >> 6] + (mark - kFirstQuadMark);
    const std::uint64_t low = kColourCellQuadTakers[2 * quad] >> place & 1;
    const std::uint64_t high = kColourCellQuadTakers[2 * quad + 1] >> place & 1;
    return kColourCellQuads[4 * quad + (high << 1 | low)];
  }
#else
  static_cast<void>(colour);
  static_cast<void>(cell);
#endif
  return -1;
}
inline int KnownMatchOf(Rgba colour) {
  return KnownMatchOf(colour, ColourCellOf(colour));
}

// Reads the cells' tables from end to end, under a MiB in a fraction of a
// millisecond, so that a photo's import finds them in the cache rather than
// waiting on memory at each question; dithering, whose every question
// waits on the answer before, gains most. The answers are the same without.
void WarmColourCells();

// Whether this build carries the cells' facts.
inline constexpr bool kHaveColourCells = CRCSMTH_COLOUR_CELLS != 0;

}  // namespace crcsmth

#endif  // CRCSMTH_COLOUR_COLOUR_CELLS_H_
