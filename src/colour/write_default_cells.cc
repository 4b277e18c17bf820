// Writes src/colour/default_cells.inc: for each cell of the nearest-colour
// search that colours reach, the entries of the default palette that can be
// the nearest to a colour in it. The palette never changes, so trkpng
// carries these rather than working them out on every run; a test checks
// that they are what this writes.
// Usage: write_default_cells > src/colour/default_cells.inc
#include <cstdio>
#include <vector>

#include "c_array.h"
#include "colour/palette_match.h"

int main() {
  const crcsmth::CellLists lists = crcsmth::WorkOutDefaultCells();
  std::printf(
      "// Written by tools/write_default_cells; the candidates of each cell "
      "of the\n// nearest-colour search for the default palette.\n"
      "// clang-format off\n");
  WriteArray("constexpr std::uint8_t kDefaultCellCounts[]", lists.counts);
  WriteArray("constexpr std::uint8_t kDefaultCellPoints[]", lists.points);
  std::printf("// clang-format on\n");
  return std::ferror(stdout) != 0 || std::fflush(stdout) != 0 ? 1 : 0;
}
