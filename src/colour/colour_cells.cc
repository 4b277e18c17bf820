#include "colour/colour_cells.h"

namespace crcsmth {

#if CRCSMTH_COLOUR_CELLS
#include "colour_cells.inc"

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
