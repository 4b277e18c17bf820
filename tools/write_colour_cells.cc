// Writes, to standard output, the facts of trkpng's colour cells (see
// src/trkpng/colour_cells.h) as C++ arrays: for each cube of 4 x 4 x 4
// 8-bit colours, the entry they all match where they match one, whether all
// lie noticeably far from every entry, and the entries of those far ones
// that match two to four, with which colour takes which. Run at build time,
// on the host the build is for, so that its arithmetic is the program's own.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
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
  std::vector<std::uint32_t> pairs_before(kColourCellCount / 64);
  std::vector<std::uint32_t> pairs;
  std::vector<std::uint64_t> pair_masks;  // of the higher entry's takers
  std::map<std::uint64_t, std::uint32_t> mask_numbers;
  std::vector<std::uint32_t> quads_before(kColourCellCount / 64);
  std::vector<std::uint8_t> quads;
  std::vector<std::uint64_t> quad_takers;  // low bits, then high bits
  std::size_t block_pairs = 0;
  std::size_t block_quads = 0;
  for (std::size_t cell = 0; cell < kColourCellCount; ++cell) {
    if (cell % 64 == 0) {
      pairs_before[cell / 64] = static_cast<std::uint32_t>(pairs.size());
      quads_before[cell / 64] = static_cast<std::uint32_t>(quads.size() / 4);
      block_pairs = 0;
      block_quads = 0;
    }
    const crcsmth::Rgba lowest = crcsmth::LowestColourOf(cell);
    // Each colour's entry, by its place 16 r + 4 g + b in the cell, and the
    // entries matched, from the lowest.
    std::array<std::uint8_t, 64> matched{};
    std::vector<std::uint8_t> found;
    bool all_far = true;
    for (unsigned i = 0; i < 64; ++i) {
      const crcsmth::Match match = matcher.MatchColour(
          {static_cast<std::uint8_t>(lowest.red + (i >> 4)),
           static_cast<std::uint8_t>(lowest.green + (i >> 2 & 3)),
           static_cast<std::uint8_t>(lowest.blue + (i & 3)), 255});
      matched[i] = match.entry;
      if (std::find(found.begin(), found.end(), match.entry) == found.end()) {
        found.push_back(match.entry);
      }
      all_far = all_far && !match.exact && match.squared_distance > kFar;
    }
    std::sort(found.begin(), found.end());
    const auto bit = static_cast<std::uint8_t>(1u << (cell & 7));
    if (all_far) far[cell >> 3] |= bit;
    entries[cell] = crcsmth::kUnknownMark;
    if (found.size() == 1) {
      single[cell >> 3] |= bit;
      entries[cell] = found[0];
    } else if (all_far && found.size() == 2) {
      entries[cell] = static_cast<std::uint8_t>(block_pairs++);
      std::uint64_t takers = 0;
      for (unsigned i = 0; i < 64; ++i) {
        if (matched[i] == found[1]) takers |= std::uint64_t{1} << i;
      }
      const auto [known, added] = mask_numbers.emplace(
          takers, static_cast<std::uint32_t>(pair_masks.size()));
      if (added) pair_masks.push_back(takers);
      if (known->second > 0xffff) {
        std::fprintf(stderr, "write_colour_cells: too many pair masks\n");
        return 1;
      }
      pairs.push_back(known->second << 16 | std::uint32_t{found[1]} << 8 |
                      found[0]);
    } else if (all_far && found.size() <= 4) {
      entries[cell] =
          static_cast<std::uint8_t>(crcsmth::kFirstQuadMark + block_quads++);
      while (found.size() < 4) found.push_back(found.back());
      quads.insert(quads.end(), found.begin(), found.end());
      std::uint64_t low = 0;
      std::uint64_t high = 0;
      for (unsigned i = 0; i < 64; ++i) {
        const auto place = static_cast<std::size_t>(
            std::find(found.begin(), found.end(), matched[i]) - found.begin());
        if ((place & 1) != 0) low |= std::uint64_t{1} << i;
        if ((place & 2) != 0) high |= std::uint64_t{1} << i;
      }
      quad_takers.push_back(low);
      quad_takers.push_back(high);
    }
  }
  std::printf("// Written at build time by write_colour_cells.\n");
  WriteArray("const std::uint8_t kColourCellEntries[]", entries);
  WriteArray("const std::uint8_t kColourCellSingle[]", single);
  WriteArray("const std::uint8_t kColourCellFar[]", far);
  WriteArray("const std::uint32_t kColourCellPairsBefore[]", pairs_before);
  WriteArray("const std::uint32_t kColourCellPairs[]", pairs);
  WriteArray("const std::uint64_t kColourCellPairMasks[]", pair_masks);
  WriteArray("const std::uint32_t kColourCellQuadsBefore[]", quads_before);
  WriteArray("const std::uint8_t kColourCellQuads[]", quads);
  WriteArray("const std::uint64_t kColourCellQuadTakers[]", quad_takers);
  return std::fflush(stdout) != 0 || std::ferror(stdout) != 0 ? 1 : 0;
}
