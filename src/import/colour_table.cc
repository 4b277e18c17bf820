/*
 * Works out what each source colour turned into during an import, and writes colours and rows as
 * text. MakeColourTable decodes the PNG again, pairs each track pixel's blended colour with its
 * entry in the import result, and sorts the pairs so that equal ones lie together and form one
 * row. It then reorders the rows by count and renumbers the pixels' rows to match.
 * ColourTableLines prints the rows through ColourRowText.
 */
#include "import/colour_table.h"

#include <algorithm>
#include <cmath>

#include "colour/palette_match.h"
#include "picture/track_image.h"

namespace crcsmth {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::uint32_t RgbOf(Rgba colour) {
  return std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 |
         colour.blue;
}

// A distance to one decimal, the same on every host and in every locale.
std::string OneDecimal(double value) {
  // Rounds before splitting: 12.36 gives 124 tenths, so "12.4". The remainder is one digit as long
  // as the value is not negative, which a distance never is.
  const auto tenths = static_cast<long long>(std::llround(value * 10));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

std::string HexColour(Rgba colour) {
  std::string text = "#";
  for (const std::uint8_t c : {colour.red, colour.green, colour.blue}) {
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

std::optional<Rgba> ColourOfHex(std::string_view digits) {
  if (digits.size() != 6) return std::nullopt;
  std::uint8_t c[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const int high = DigitValue(digits[2 * i]);
    const int low = DigitValue(digits[2 * i + 1]);
    // Checked before the shift below, so that the -1 of a character that is no digit never gets
    // into a component. "3F" gives 3 << 4 | 15 = 63.
    if (high < 0 || low < 0) return std::nullopt;
    c[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return Rgba{c[0], c[1], c[2], 255};
}

ColourTable MakeColourTable(std::span<const std::byte> png,
                            const ImportOptions& options,
                            const ImportResult& result) {
  // Needed again because the result holds only the entries, not the colours they came from.
  const PngPicture picture = DecodePng(png);
  // Kept indices are shown over black; anything else over the background.
  const Rgba ground =
      PreviewColour(result.indices_kept ? 0 : options.background);
  // Each pixel's colour and entry in the high bits, its place in the low.
  std::vector<std::uint64_t> keys(kTrackImageLength);
  for (std::size_t i = 0; i < kTrackImageLength; ++i) {
    const Rgba colour = Over(picture.ColourAt(kTrackImageOffset + i), ground);
    // The colour #010203 with entry 5 at pixel 7 gives 0x0102030500000007. Sorting whole keys thus
    // orders by colour, then entry, then pixel.
    keys[i] = (std::uint64_t{RgbOf(colour)} << 8 | result.pixels[i]) << 32 | i;
  }
  std::sort(keys.begin(), keys.end());
  PaletteMatcher matcher;
  ColourTable table;
  table.row_of_pixel.resize(kTrackImageLength);
  for (std::size_t first = 0; first < keys.size();) {
    std::size_t last = first;
    // Takes in the run of keys with the same colour and entry. It passes at least once, as last
    // starts at first, so the outer loop always moves on.
    while (last < keys.size() && keys[last] >> 32 == keys[first] >> 32) {
      // The row about to be added below gets this number, so the size must be read before the
      // push_back.
      table.row_of_pixel[keys[last] & 0xffffffff] =
          static_cast<std::uint32_t>(table.rows.size());
      ++last;
    }
    const auto key = static_cast<std::uint32_t>(keys[first] >> 32);
    // Each cast keeps the low 8 bits: 0x01020305 gives red 1, green 2, blue 3 and, below, entry 5.
    const Rgba colour{static_cast<std::uint8_t>(key >> 24),
                      static_cast<std::uint8_t>(key >> 16),
                      static_cast<std::uint8_t>(key >> 8), 255};
    const auto entry = static_cast<std::uint8_t>(key);
    // A colour that is the entry's under a usual scaling is the entry's.
    const double distance =
        ShowsAs(colour, entry)
            ? 0
            : std::sqrt(SquaredDistance(PreciseLabOf(colour),
                                        matcher.palette()[entry]));
    table.rows.push_back({colour, last - first, entry, distance});
    first = last;
  }
  // The most pixels first; the rows of equal counts stay by colour.
  std::vector<std::uint32_t> order(table.rows.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) {
                     return table.rows[a].count > table.rows[b].count;
                   });
  // The inverse of order: old row number to new. Rows with counts 5, 9, 9 give order 1, 2, 0 and
  // place 2, 0, 1.
  std::vector<std::uint32_t> place(order.size());
  std::vector<ColourRow> rows;
  for (std::uint32_t i = 0; i < order.size(); ++i) {
    place[order[i]] = i;
    rows.push_back(table.rows[order[i]]);
  }
  table.rows = std::move(rows);
  // The pixels still hold the numbers from before the sort; without this step they would point at
  // other colours' rows.
  for (std::uint32_t& row : table.row_of_pixel) row = place[row];
  return table;
}

std::string ColourRowText(const ColourRow& row) {
  return HexColour(row.colour) + " " + std::to_string(row.count) + " -> " +
         std::to_string(row.entry) + " " + HexColour(PreviewColour(row.entry)) +
         " " + OneDecimal(row.distance);
}

std::vector<std::string> ColourTableLines(const ColourTable& table,
                                          std::size_t limit) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < table.rows.size() && i < limit; ++i) {
    lines.push_back(ColourRowText(table.rows[i]));
  }
  // With 12 rows and a limit of 10, ten rows are followed by "2 more rows"; a limit of 0 leaves
  // just this line.
  if (table.rows.size() > limit) {
    const std::size_t more = table.rows.size() - limit;
    lines.push_back(std::to_string(more) +
                    (more == 1 ? " more row" : " more rows") +
                    ": --colours=all lists every one");
  }
  return lines;
}

}  // namespace crcsmth
