#ifndef CRCSMTH_IMPORT_COLOUR_TABLE_H_
#define CRCSMTH_IMPORT_COLOUR_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "import/import.h"
#include "png/png_image.h"

namespace crcsmth {

// A colour as #RRGGBB, the digits in capitals.
std::string HexColour(Rgba colour);

// The opaque colour of six hexadecimal digits RRGGBB, of either case; none
// where `digits` is anything else.
std::optional<Rgba> ColourOfHex(std::string_view digits);

// What one colour of a drawing became: one row of the table.
struct ColourRow {
  Rgba colour;  // as the import read it, blended over the background
  std::size_t count;
  std::uint8_t entry;  // what it became
  double distance;     // between the two, CIE76; 0 where it is the entry's
};

struct ColourTable {
  // One row for each colour of the track's pixels and each entry it
  // became (dithering gives a colour several), the most pixels first, then
  // by colour and entry.
  std::vector<ColourRow> rows;
  // The row of each of the track's 57,600 pixels.
  std::vector<std::uint32_t> row_of_pixel;
};

// The table of what each colour of rows 20 to 199 of the PNG `png` became
// in `result`. REQUIRES: `result` is ImportPng(png, options).
ColourTable MakeColourTable(std::span<const std::byte> png,
                            const ImportOptions& options,
                            const ImportResult& result);

// A row for a person: "#RRGGBB count -> index #RRGGBB ΔE", the distance to
// one decimal.
std::string ColourRowText(const ColourRow& row);

// The first `limit` rows of `table` as text, and a line that says how
// many more there are, where there are.
std::vector<std::string> ColourTableLines(const ColourTable& table,
                                          std::size_t limit);

}  // namespace crcsmth

#endif  // CRCSMTH_IMPORT_COLOUR_TABLE_H_
