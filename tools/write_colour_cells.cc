// Writes, to standard output, the facts of trkpng's colour cells (see
// src/trkpng/colour_cells.h) as C++ arrays: for each cube of 4 x 4 x 4
// 8-bit colours, the entry they all match where they match one, whether all
// lie noticeably far from every entry, and the two entries of those far
// ones that match two. Run at build time, on the host the build is for, so
// that its arithmetic is the program's own.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "c_array.h"
#include "trkpng/colour_cells.h"
#include "trkpng/import.h"
#include "trkpng/palette_match.h"

int main() {
  using crcsmth::kColourCellCount;
  crcsmth::PaletteMatcher matcher;
  constexpr double kFar =
      crcsmth::kNoticeableDistance * crcsmth::kNoticeableDistance;
  std::vector<std::uint8_t> entries(kColourCellCount);
  std::vector<std::uint8_t> single(kColourCellCount / 8);
  std::vector<std::uint8_t> far(kColourCellCount / 8);
  std::vector<std::uint64_t> paired(kColourCellCount / 64);
  std::vector<std::uint32_t> pairs_before(kColourCellCount / 64);
  std::vector<std::uint8_t> pairs;
  std::vector<std::uint64_t> takers;  // of the higher entry, for each pair
  for (std::size_t cell = 0; cell < kColourCellCount; ++cell) {
    if (cell % 64 == 0) {
      pairs_before[cell / 64] = static_cast<std::uint32_t>(pairs.size() / 2);
    }
    const crcsmth::Rgba lowest = crcsmth::LowestColourOf(cell);
    const unsigned red = lowest.red;
    const unsigned green = lowest.green;
    const unsigned blue = lowest.blue;
    const crcsmth::Match first = matcher.MatchColour(lowest);
    std::uint8_t other = first.entry;  // a second entry matched, if any
    bool two_at_most = true;
    bool all_far = true;
    std::uint64_t matched_first = 0;  // the colours that match first.entry
    for (unsigned i = 0; i < 64 && (two_at_most || all_far); ++i) {
      const crcsmth::Match match =
          matcher.MatchColour({static_cast<std::uint8_t>(red + (i >> 4)),
                               static_cast<std::uint8_t>(green + (i >> 2 & 3)),
                               static_cast<std::uint8_t>(blue + (i & 3)), 255});
      if (match.entry == first.entry) matched_first |= std::uint64_t{1} << i;
      if (match.entry != first.entry) {
        if (other == first.entry) other = match.entry;
        two_at_most = two_at_most && match.entry == other;
      }
      all_far = all_far && !match.exact && match.squared_distance > kFar;
    }
    const bool one_entry = two_at_most && other == first.entry;
    entries[cell] = one_entry ? first.entry : 0;
    const auto bit = static_cast<std::uint8_t>(1u << (cell & 7));
    if (one_entry) single[cell >> 3] |= bit;
    if (all_far) far[cell >> 3] |= bit;
    if (all_far && two_at_most && !one_entry) {
      paired[cell / 64] |= std::uint64_t{1} << (cell % 64);
      pairs.push_back(std::min(first.entry, other));
      pairs.push_back(std::max(first.entry, other));
      takers.push_back(first.entry > other ? matched_first : ~matched_first);
    }
  }
  std::printf("// Written at build time by write_colour_cells.\n");
  WriteArray("const std::uint8_t kColourCellEntries[]", entries);
  WriteArray("const std::uint8_t kColourCellSingle[]", single);
  WriteArray("const std::uint8_t kColourCellFar[]", far);
  WriteArray("const std::uint64_t kColourCellPaired[]", paired);
  WriteArray("const std::uint32_t kColourCellPairsBefore[]", pairs_before);
  WriteArray("const std::uint8_t kColourCellPairs[]", pairs);
  WriteArray("const std::uint64_t kColourCellPairTakers[]", takers);
  return std::fflush(stdout) != 0 || std::ferror(stdout) != 0 ? 1 : 0;
}
