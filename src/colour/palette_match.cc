#include "colour/palette_match.h"

#include <algorithm>
#include <iterator>

#include "colour/nearest_search.h"
#include "picture/palette.h"

namespace crcsmth {
namespace {

// Whether `eight` is one of the usual 8-bit forms of the 6-bit `six`.
bool IsScalingOf(unsigned eight, unsigned six) {
  return eight == six * 4 || eight == (six * 255 + 31) / 63 ||
         eight == ((six << 2) | (six >> 4));
}

std::uint32_t SixBitKey(unsigned red, unsigned green, unsigned blue) {
  return (red << 12) | (green << 6) | blue;
}

// Which 8-bit values are a usual form of their own top six bits.
const std::array<bool, 256>& ScaledValues() {
  static const std::array<bool, 256> scaled = [] {
    std::array<bool, 256> table{};
    for (unsigned v = 0; v < 256; ++v) table[v] = IsScalingOf(v, v >> 2);
    return table;
  }();
  return scaled;
}

// The lowest default entry of each 6-bit colour the palette has, found by
// open addressing in a table of one page (a table by every colour would
// cost the start of each run a page for every few entries): a slot holds
// 1 + the colour above the entry's 8 bits, 0 where it is empty, and a
// colour is in its own slot or the first slots after it.
constexpr std::size_t kKeySlots = 1024;  // four for each entry: short runs

std::size_t KeySlot(std::uint32_t key) {
  return static_cast<std::size_t>((key * 2654435761u) >> 22);
}

const std::array<std::uint32_t, kKeySlots>& EntrySlots() {
  static const std::array<std::uint32_t, kKeySlots> slots = [] {
    std::array<std::uint32_t, kKeySlots> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      const Rgb& entry = DefaultPalette()[i];
      const std::uint32_t key = SixBitKey(entry.red, entry.green, entry.blue);
      std::size_t slot = KeySlot(key);
      while (table[slot] != 0 && table[slot] >> 8 != key + 1) {
        slot = (slot + 1) % kKeySlots;
      }
      // From the bottom up, so that the lowest entry of a colour stays.
      if (table[slot] == 0) table[slot] = (key + 1) << 8 | i;
    }
    return table;
  }();
  return slots;
}

// The lowest default entry whose 6-bit colour is `key`, if one is.
std::optional<std::uint8_t> LowestEntryOf(std::uint32_t key) {
  const std::array<std::uint32_t, kKeySlots>& slots = EntrySlots();
  for (std::size_t slot = KeySlot(key); slots[slot] != 0;
       slot = (slot + 1) % kKeySlots) {
    if (slots[slot] >> 8 == key + 1) {
      return static_cast<std::uint8_t>(slots[slot] & 0xff);
    }
  }
  return std::nullopt;
}

std::uint8_t Blend(std::uint8_t component, std::uint8_t ground,
                   std::uint8_t alpha) {
  return static_cast<std::uint8_t>(
      (component * alpha + ground * (255 - alpha) + 127) / 255);
}

constexpr std::size_t kKnownSlots = 4096;

std::size_t SlotOf(std::uint32_t rgb) {
  return static_cast<std::size_t>((rgb * 2654435761u) >> 20) % kKnownSlots;
}

}  // namespace

std::optional<std::uint8_t> DefaultPaletteEntry(Rgba colour) {
  const std::array<bool, 256>& scaled = ScaledValues();
  if (!scaled[colour.red] || !scaled[colour.green] || !scaled[colour.blue]) {
    return std::nullopt;
  }
  return LowestEntryOf(
      SixBitKey(colour.red >> 2u, colour.green >> 2u, colour.blue >> 2u));
}

bool ShowsAs(Rgba colour, std::uint8_t entry) {
  const Rgb& six = DefaultPalette()[entry];
  return colour.alpha == 255 && IsScalingOf(colour.red, six.red) &&
         IsScalingOf(colour.green, six.green) &&
         IsScalingOf(colour.blue, six.blue);
}

Rgba BlendedOver(Rgba colour, Rgba ground) {
  return {Blend(colour.red, ground.red, colour.alpha),
          Blend(colour.green, ground.green, colour.alpha),
          Blend(colour.blue, ground.blue, colour.alpha), 255};
}

std::optional<std::uint8_t> KeptEntry(Rgba colour,
                                      std::optional<std::uint8_t> index,
                                      std::uint8_t background) {
  if (colour.alpha == 0) return background;
  const Rgba seen = Over(colour, PreviewColour(background));
  if (index && ShowsAs(seen, *index)) return index;
  return DefaultPaletteEntry(seen);
}

Rgba PreviewColour(std::uint8_t entry) {
  const Rgb& six = DefaultPalette()[entry];
  return {EightBits(six.red), EightBits(six.green), EightBits(six.blue), 255};
}

namespace {

// Every entry in CIELAB, as a preview shows it, precisely: so only the
// colour asked brings an error of its own to a distance.
const std::array<Lab, 256> kPreviewLabs = [] {
  std::array<Lab, 256> labs;
  for (std::size_t i = 0; i < labs.size(); ++i) {
    labs[i] = PreciseLabOf(PreviewColour(static_cast<std::uint8_t>(i)));
  }
  return labs;
}();

// How much farther than the nearest entry another may seem and still be
// the nearest: LabOf's colour lies within kLabError of the formula's, so
// each distance from it is off by as much at most.
constexpr double kSearchMargin = 2 * kLabError;

// The entries to search among, each as a preview shows it. An entry of the
// same colour as a lower one can never be the nearest.
std::vector<NearestSearch::Point> SearchedEntries() {
  std::vector<NearestSearch::Point> points;
  for (std::size_t i = 0; i < 256; ++i) {
    const auto entry = static_cast<std::uint8_t>(i);
    const Rgb& six = DefaultPalette()[entry];
    // One point for each colour: its lowest entry.
    if (LowestEntryOf(SixBitKey(six.red, six.green, six.blue)) != entry) {
      continue;
    }
    points.push_back({kPreviewLabs[i], entry});
  }
  return points;
}

#include "colour/default_cells.inc"

// Where each cell's list starts, worked out by the compiler rather than by
// every run that matches a colour.
constexpr auto kDefaultCellStarts = [] {
  std::array<std::uint32_t, std::size(kDefaultCellCounts)> starts{};
  std::uint32_t start = 0;
  for (std::size_t cell = 0; cell < starts.size(); ++cell) {
    starts[cell] = start;
    start += kDefaultCellCounts[cell];
  }
  return starts;
}();
static_assert(kDefaultCellStarts.back() +
                  kDefaultCellCounts[std::size(kDefaultCellCounts) - 1] ==
              std::size(kDefaultCellPoints));

}  // namespace

CellLists WorkOutDefaultCells() {
  const NearestSearch search(SearchedEntries(), {}, kSearchMargin);
  // The cells that colours reach: those of 8-bit colours, sampled finely
  // enough that every cell holding one is met, and the cells next to them,
  // where dithering's colours between the 8-bit ones may fall. A colour
  // anywhere else still finds its nearest, learning its cell first.
  std::vector<bool> reached(NearestSearch::CellCount());
  constexpr double kStep = 8;  // a finest cell's size
  for (unsigned red = 0; red < 256; red = red == 252 ? 255 : red + 4) {
    for (unsigned green = 0; green < 256;
         green = green == 252 ? 255 : green + 4) {
      for (unsigned blue = 0; blue < 256; blue = blue == 252 ? 255 : blue + 4) {
        const Lab lab = LabOf({static_cast<std::uint8_t>(red),
                               static_cast<std::uint8_t>(green),
                               static_cast<std::uint8_t>(blue), 255});
        for (const double l : {-kStep, 0.0, kStep}) {
          for (const double a : {-kStep, 0.0, kStep}) {
            for (const double b : {-kStep, 0.0, kStep}) {
              if (const std::optional<std::size_t> cell = NearestSearch::CellOf(
                      {lab.l + l, lab.a + a, lab.b + b})) {
                reached[*cell] = true;
              }
            }
          }
        }
      }
    }
  }
  CellLists lists;
  lists.counts.resize(NearestSearch::CellCount());
  for (std::size_t cell = 0; cell < reached.size(); ++cell) {
    if (!reached[cell]) continue;
    const std::vector<std::uint8_t> candidates = search.CandidatesOf(cell);
    lists.counts[cell] = static_cast<std::uint8_t>(candidates.size());
    lists.points.insert(lists.points.end(), candidates.begin(),
                        candidates.end());
  }
  return lists;
}

CellLists BuiltInDefaultCells() {
  return {{std::begin(kDefaultCellCounts), std::end(kDefaultCellCounts)},
          {std::begin(kDefaultCellPoints), std::end(kDefaultCellPoints)}};
}

PaletteMatcher::PaletteMatcher() : known_(kKnownSlots) {
  search_ = std::make_unique<const NearestSearch>(
      SearchedEntries(),
      NearestSearch::KnownCells{kDefaultCellCounts, kDefaultCellPoints,
                                kDefaultCellStarts},
      kSearchMargin);
}

PaletteMatcher::~PaletteMatcher() = default;

const std::array<Lab, 256>& PaletteMatcher::palette() const {
  return kPreviewLabs;
}

std::uint8_t PaletteMatcher::Nearest(const Lab& lab,
                                     double* squared_distance) const {
  const NearestSearch::Found found = search_->Nearest(lab);
  if (squared_distance != nullptr) *squared_distance = found.squared_distance;
  return found.point->entry;
}

namespace {

// Whether the distance whose square is `squared` lies within kLabError of
// a bound of PixelChange, where LabOf's error could put it on either side.
bool NearABound(double squared) {
  for (const double bound : {kNoticeableDistance, kLargeDistance}) {
    if (squared >= (bound - kLabError) * (bound - kLabError) &&
        squared <= (bound + kLabError) * (bound + kLabError)) {
      return true;
    }
  }
  return false;
}

}  // namespace

Match PaletteMatcher::MatchColour(Rgba colour) {
  const std::uint32_t rgb = (std::uint32_t{colour.red} << 16) |
                            (std::uint32_t{colour.green} << 8) | colour.blue;
  Known& known = known_[SlotOf(rgb)];
  if (known.colour != (rgb | 0x80000000u)) {
    known.colour = rgb | 0x80000000u;
    if (const std::optional<std::uint8_t> entry = DefaultPaletteEntry(colour)) {
      known.entry = *entry;
      known.exact = true;
      known.squared_distance = 0;
    } else {
      NearestSearch::Found found = search_->Nearest(LabOf(colour));
      if (!found.clear || NearABound(found.squared_distance)) {
        // The slower way, to well below the margin: the nearest of the
        // precise colour is the formula's.
        found = search_->Nearest(PreciseLabOf(colour));
      }
      known.entry = found.point->entry;
      known.exact = false;
      known.squared_distance = found.squared_distance;
    }
  }
  return {known.entry, known.exact, known.squared_distance};
}

PixelChange ChangeTo(Rgba colour, std::uint8_t entry) {
  if (ShowsAs(colour, entry)) return PixelChange::kNone;
  return ChangeFrom(LabOf(colour), colour, entry);
}

PixelChange ChangeFrom(const Lab& lab, Rgba colour, std::uint8_t entry) {
  const Lab& shown = kPreviewLabs[entry];
  double squared = SquaredDistance(lab, shown);
  if (NearABound(squared))
    squared = SquaredDistance(PreciseLabOf(colour), shown);
  return ChangeOfDistance(squared);
}

}  // namespace crcsmth
