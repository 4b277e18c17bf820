#include "colour/colour_cells.h"

#if CRCSMTH_COLOUR_CELLS_PACKED
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#endif

namespace crcsmth {

#if CRCSMTH_COLOUR_CELLS_PACKED
#include "colour_cells.inc"

std::uint8_t kColourCellEntries[kColourCellCount];
std::uint8_t kColourCellSingle[kColourCellCount / 8];
std::uint8_t kColourCellFar[kColourCellCount / 8];
std::uint8_t kColourCellLarge[kColourCellCount / 8];
std::uint8_t kColourCellClear[kColourCellCount / 8];
std::uint32_t kColourCellPairsBefore[kColourCellCount / 64];
std::uint32_t kColourCellPairs[kColourCellPairCount];
std::uint64_t kColourCellPairMasks[kColourCellPairMaskCount];
std::uint32_t kColourCellQuadsBefore[kColourCellCount / 64];
std::uint8_t kColourCellQuads[4 * kColourCellQuadCount];
std::uint64_t kColourCellQuadTakers[2 * kColourCellQuadCount];

namespace {

// Inflates the packed tables into their places, in the order
// write_colour_cells packed them. They are this build's own, so a fault
// here is the build's: nothing could go on without them.
bool Unpack() {
  std::vector<std::uint8_t> bytes(kColourCellsUnpacked);
  uLongf length = static_cast<uLongf>(bytes.size());
  if (uncompress(bytes.data(), &length, kPackedColourCells,
                 sizeof kPackedColourCells) != Z_OK ||
      length != bytes.size()) {
    std::abort();
  }
  const std::uint8_t* from = bytes.data();
  const auto take = [&](auto& table) {
    std::memcpy(table, from, sizeof table);
    from += sizeof table;
  };
  take(kColourCellEntries);
  take(kColourCellSingle);
  take(kColourCellFar);
  take(kColourCellLarge);
  take(kColourCellClear);
  take(kColourCellPairsBefore);
  take(kColourCellPairs);
  take(kColourCellPairMasks);
  take(kColourCellQuadsBefore);
  take(kColourCellQuads);
  take(kColourCellQuadTakers);
  if (from != bytes.data() + bytes.size()) std::abort();
  return true;
}

// Before main, as the tables of other builds are there before main.
const bool unpacked = Unpack();

}  // namespace
#elif CRCSMTH_COLOUR_CELLS
#include "colour_cells.inc"
#endif

#if CRCSMTH_COLOUR_CELLS
namespace {

// The sum of one byte from each cache line of `table`.
template <typename Value, std::size_t kCount>
unsigned SumOfLines(const Value (&table)[kCount]) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(table);
  unsigned sum = 0;
  for (std::size_t at = 0; at < sizeof(table); at += 64) sum += bytes[at];
  return sum;
}

// Where the sum goes, so that the compiler cannot drop the reads.
volatile unsigned warmed_sum;

}  // namespace

void WarmColourCells() {
  warmed_sum = SumOfLines(kColourCellEntries) + SumOfLines(kColourCellSingle) +
               SumOfLines(kColourCellFar) + SumOfLines(kColourCellLarge) +
               SumOfLines(kColourCellClear) +
               SumOfLines(kColourCellPairsBefore) +
               SumOfLines(kColourCellPairs) + SumOfLines(kColourCellPairMasks) +
               SumOfLines(kColourCellQuadsBefore) +
               SumOfLines(kColourCellQuads) + SumOfLines(kColourCellQuadTakers);
}
#else
void WarmColourCells() {}
#endif

}  // namespace crcsmth
