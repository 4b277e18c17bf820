// Writes, to standard output, the facts of trkpng's colour cells (see
// src/colour/colour_cells.h) as C++ arrays: for each cube of 4 x 4 x 4
// 8-bit colours, the entry they all match where they match one, whether all
// lie noticeably far from every entry (and how far), and the entries of
// those far ones that match two to four, with which colour takes which. Run
// at build time, on the host the build is for, so that its arithmetic is
// the program's own.
//
// With --packed, writes them instead as one array of their bytes deflated
// by zlib, with the lengths of those whose length varies: the page carries
// them so, a third of the size, and unpacks them as it starts.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

#if CRCSMTH_PACK_CELLS
#include <zlib.h>
#endif

#include "c_array.h"
#include "colour/colour_cells.h"
#include "colour/colour_change.h"
#include "colour/palette_match.h"

namespace {

using crcsmth::kColourCellCount;

// What the 64 colours of one cell match: each colour's entry, by its place
// 16 r + 4 g + b in the cell, the entries matched, from the lowest, and
// whether every colour lies noticeably far from every entry.
struct CellMatch {
  std::array<std::uint8_t, 64> matched{};
  std::vector<std::uint8_t> found;
  bool all_far = true;
  bool all_large = true;  // and further than kLargeDistance
  bool none_large = true;
};

CellMatch MatchCell(crcsmth::PaletteMatcher& matcher, std::size_t cell) {
  constexpr double kFar =
      crcsmth::kNoticeableDistance * crcsmth::kNoticeableDistance;
  constexpr double kLarge = crcsmth::kLargeDistance * crcsmth::kLargeDistance;
  const crcsmth::Rgba lowest = crcsmth::LowestColourOf(cell);
  CellMatch cell_match;
  for (unsigned i = 0; i < 64; ++i) {
    const crcsmth::Match match = matcher.MatchColour(
        {static_cast<std::uint8_t>(lowest.red + (i >> 4)),
         static_cast<std::uint8_t>(lowest.green + (i >> 2 & 3)),
         static_cast<std::uint8_t>(lowest.blue + (i & 3)), 255});
    cell_match.matched[i] = match.entry;
    std::vector<std::uint8_t>& found = cell_match.found;
    if (std::find(found.begin(), found.end(), match.entry) == found.end()) {
      found.push_back(match.entry);
    }
    cell_match.all_far =
        cell_match.all_far && !match.exact && match.squared_distance > kFar;
    const bool large = match.squared_distance > kLarge;
    cell_match.all_large = cell_match.all_large && large;
    cell_match.none_large = cell_match.none_large && !large;
  }
  std::sort(cell_match.found.begin(), cell_match.found.end());
  return cell_match;
}

// The tables of colour_cells.h, filled cell after cell.
class CellTables {
 public:
  // Takes in what `cell`, the next one, matches. False where the tables
  // cannot hold it.
  bool Add(std::size_t cell, CellMatch match) {
    if (cell % 64 == 0) {
      pairs_before_[cell / 64] = static_cast<std::uint32_t>(pairs_.size());
      quads_before_[cell / 64] = static_cast<std::uint32_t>(quads_.size() / 4);
      block_pairs_ = 0;
      block_quads_ = 0;
    }
    const auto bit = static_cast<std::uint8_t>(1u << (cell & 7));
    if (match.all_far) far_[cell >> 3] |= bit;
    if (match.all_far && match.all_large) large_[cell >> 3] |= bit;
    if (match.all_far && match.none_large) clear_[cell >> 3] |= bit;
    entries_[cell] = crcsmth::kUnknownMark;
    if (match.found.size() == 1) {
      single_[cell >> 3] |= bit;
      entries_[cell] = match.found[0];
    } else if (match.all_far && match.found.size() == 2) {
      entries_[cell] = static_cast<std::uint8_t>(block_pairs_++);
      return AddPair(match);
    } else if (match.all_far && match.found.size() <= 4) {
      entries_[cell] =
          static_cast<std::uint8_t>(crcsmth::kFirstQuadMark + block_quads_++);
      AddQuad(match);
    }
    return true;
  }

  // Every table's bytes, one after the other in the order of Write.
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> bytes;
    const auto put = [&](const auto& table) {
      const auto* first = reinterpret_cast<const std::uint8_t*>(table.data());
      bytes.insert(bytes.end(), first, first + table.size() * sizeof(table[0]));
    };
    put(entries_);
    put(single_);
    put(far_);
    put(large_);
    put(clear_);
    put(pairs_before_);
    put(pairs_);
    put(pair_masks_);
    put(quads_before_);
    put(quads_);
    put(quad_takers_);
    return bytes;
  }

#if CRCSMTH_PACK_CELLS
  bool WritePacked() const {
    const std::vector<std::uint8_t> bytes = Bytes();
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> packed(length);
    if (compress2(packed.data(), &length, bytes.data(),
                  static_cast<uLong>(bytes.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
      std::fprintf(stderr, "write_colour_cells: cannot deflate the cells\n");
      return false;
    }
    packed.resize(length);
    std::printf("// Written at build time by write_colour_cells --packed.\n");
    std::printf("constexpr std::size_t kColourCellPairCount = %zu;\n",
                pairs_.size());
    std::printf("constexpr std::size_t kColourCellPairMaskCount = %zu;\n",
                pair_masks_.size());
    std::printf("constexpr std::size_t kColourCellQuadCount = %zu;\n",
                quads_.size() / 4);
    std::printf("constexpr std::size_t kColourCellsUnpacked = %zu;\n",
                bytes.size());
    WriteArray("const unsigned char kPackedColourCells[]", packed);
    return true;
  }
#else
  bool WritePacked() const {
    std::fprintf(stderr, "write_colour_cells: this build packs nothing\n");
    return false;
  }
#endif

  void Write() const {
    std::printf("// Written at build time by write_colour_cells.\n");
    WriteArray("const std::uint8_t kColourCellEntries[]", entries_);
    WriteArray("const std::uint8_t kColourCellSingle[]", single_);
    WriteArray("const std::uint8_t kColourCellFar[]", far_);
    WriteArray("const std::uint8_t kColourCellLarge[]", large_);
    WriteArray("const std::uint8_t kColourCellClear[]", clear_);
    WriteArray("const std::uint32_t kColourCellPairsBefore[]", pairs_before_);
    WriteArray("const std::uint32_t kColourCellPairs[]", pairs_);
    WriteArray("const std::uint64_t kColourCellPairMasks[]", pair_masks_);
    WriteArray("const std::uint32_t kColourCellQuadsBefore[]", quads_before_);
    WriteArray("const std::uint8_t kColourCellQuads[]", quads_);
    WriteArray("const std::uint64_t kColourCellQuadTakers[]", quad_takers_);
  }

 private:
  bool AddPair(const CellMatch& match) {
    std::uint64_t takers = 0;
    for (unsigned i = 0; i < 64; ++i) {
      if (match.matched[i] == match.found[1]) takers |= std::uint64_t{1} << i;
    }
    const auto [known, added] = mask_numbers_.emplace(
        takers, static_cast<std::uint32_t>(pair_masks_.size()));
    if (added) pair_masks_.push_back(takers);
    if (known->second > 0xffff) {
      std::fprintf(stderr, "write_colour_cells: too many pair masks\n");
      return false;
    }
    pairs_.push_back(known->second << 16 | std::uint32_t{match.found[1]} << 8 |
                     match.found[0]);
    return true;
  }

  void AddQuad(CellMatch& match) {
    std::vector<std::uint8_t>& found = match.found;
    while (found.size() < 4) found.push_back(found.back());
    quads_.insert(quads_.end(), found.begin(), found.end());
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    for (unsigned i = 0; i < 64; ++i) {
      const auto place = static_cast<std::size_t>(
          std::find(found.begin(), found.end(), match.matched[i]) -
          found.begin());
      if ((place & 1) != 0) low |= std::uint64_t{1} << i;
      if ((place & 2) != 0) high |= std::uint64_t{1} << i;
    }
    quad_takers_.push_back(low);
    quad_takers_.push_back(high);
  }

  std::vector<std::uint8_t> entries_ =
      std::vector<std::uint8_t>(kColourCellCount);
  std::vector<std::uint8_t> single_ =
      std::vector<std::uint8_t>(kColourCellCount / 8);
  std::vector<std::uint8_t> far_ =
      std::vector<std::uint8_t>(kColourCellCount / 8);
  std::vector<std::uint8_t> large_ =
      std::vector<std::uint8_t>(kColourCellCount / 8);
  std::vector<std::uint8_t> clear_ =
      std::vector<std::uint8_t>(kColourCellCount / 8);
  std::vector<std::uint32_t> pairs_before_ =
      std::vector<std::uint32_t>(kColourCellCount / 64);
  std::vector<std::uint32_t> pairs_;
  std::vector<std::uint64_t> pair_masks_;  // of the higher entry's takers
  std::map<std::uint64_t, std::uint32_t> mask_numbers_;
  std::vector<std::uint32_t> quads_before_ =
      std::vector<std::uint32_t>(kColourCellCount / 64);
  std::vector<std::uint8_t> quads_;
  std::vector<std::uint64_t> quad_takers_;  // low bits, then high bits
  std::size_t block_pairs_ = 0;
  std::size_t block_quads_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const bool packed = argc == 2 && std::string_view(argv[1]) == "--packed";
  crcsmth::PaletteMatcher matcher;
  CellTables tables;
  for (std::size_t cell = 0; cell < kColourCellCount; ++cell) {
    if (!tables.Add(cell, MatchCell(matcher, cell))) return 1;
  }
  if (packed) {
    if (!tables.WritePacked()) return 1;
  } else {
    tables.Write();
  }
  return std::fflush(stdout) != 0 || std::ferror(stdout) != 0 ? 1 : 0;
}
