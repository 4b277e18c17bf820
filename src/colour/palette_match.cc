#include "colour/palette_match.h"

#include <algorithm>
#include <cmath>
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

// The CIELAB curve, cube root above a small threshold and a line below,
// looked up in a table between 0 and kCurveEnd with straight steps between
// its points: closer to the curve than a thousandth of a unit of
// lightness, at a fraction of the cost.
constexpr double kCurveEnd = 1.25;
constexpr std::size_t kCurveSteps = 4096;

constexpr double kEpsilon = 216.0 / 24389.0;  // (6/29) cubed
constexpr double kKappa = 24389.0 / 27.0;

// The curve's straight part, near black.
constexpr double LabCurveLine(double t) { return (kKappa * t + 16.0) / 116.0; }

double ExactLabCurve(double t) {
  return t > kEpsilon ? std::cbrt(t) : LabCurveLine(t);
}

// The CIELAB curve at each step. Each cube root comes by Newton's steps
// from the one before, which is close: a few steps reach it to the last bit
// or so. Pure arithmetic, so the compiler works the table out, the same on
// every host, and no run spends its start on it.
constexpr std::array<double, kCurveSteps + 2> MakeLabCurve() {
  std::array<double, kCurveSteps + 2> curve{};
  double root = 6.0 / 29.0;  // kEpsilon's
  for (std::size_t i = 0; i < curve.size(); ++i) {
    const double t =
        kCurveEnd * static_cast<double>(i) / static_cast<double>(kCurveSteps);
    if (t <= kEpsilon) {
      curve[i] = LabCurveLine(t);
      continue;
    }
    for (int step = 0; step < 3; ++step) {
      root = (2 * root + t / (root * root)) / 3;
    }
    curve[i] = root;
  }
  return curve;
}

constexpr std::array<double, kCurveSteps + 2> kLabCurve = MakeLabCurve();

double LabCurve(double t) {
  const double at = t * (static_cast<double>(kCurveSteps) / kCurveEnd);
  if (!(at >= 0 && at < static_cast<double>(kCurveSteps))) {
    return ExactLabCurve(t);
  }
  const auto step = static_cast<std::int32_t>(at);
  const double part = at - static_cast<double>(step);
  const double* point = kLabCurve.data() + step;
  return point[0] + (point[1] - point[0]) * part;
}

std::array<double, 256> MakeLinearLight() {
  std::array<double, 256> linear;
  for (std::size_t i = 0; i < linear.size(); ++i) {
    const double c = static_cast<double>(i) / 255.0;
    linear[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  }
  return linear;
}

// Where each value's share of light ends, halfway to the next one's.
std::array<double, 256> MakeValueEnds(const std::array<double, 256>& linear) {
  std::array<double, 256> ends;
  for (std::size_t i = 0; i + 1 < linear.size(); ++i) {
    ends[i] = (linear[i] + linear[i + 1]) / 2;
  }
  ends[255] = INFINITY;
  return ends;
}

// The value of the light at the start of each step.
std::array<std::uint8_t, kLightSteps + 1> MakeValueAtLightStep(
    const std::array<double, 256>& ends) {
  std::array<std::uint8_t, kLightSteps + 1> values;
  std::uint8_t value = 0;
  for (std::size_t step = 0; step <= kLightSteps; ++step) {
    const double light =
        static_cast<double>(step) / static_cast<double>(kLightSteps);
    while (light >= ends[value]) ++value;
    values[step] = value;
  }
  return values;
}

std::uint8_t BlendOverBlack(std::uint8_t component, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((component * alpha + 127) / 255);
}

constexpr std::size_t kKnownSlots = 4096;

std::size_t SlotOf(std::uint32_t rgb) {
  return static_cast<std::size_t>((rgb * 2654435761u) >> 20) % kKnownSlots;
}

}  // namespace

// In this order: each is made from the one before.
const std::array<double, 256> kLinearLight = MakeLinearLight();
const std::array<double, 256> kValueEnds = MakeValueEnds(kLinearLight);
const std::array<std::uint8_t, kLightSteps + 1> kValueAtLightStep =
    MakeValueAtLightStep(kValueEnds);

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

Rgba BlendedOverBlack(Rgba colour) {
  return {BlendOverBlack(colour.red, colour.alpha),
          BlendOverBlack(colour.green, colour.alpha),
          BlendOverBlack(colour.blue, colour.alpha), 255};
}

// sRGB under standard daylight white, as paint programs mean their colours.
Lab LabOfLinear(double red, double green, double blue) {
  constexpr double kWhiteX = 0.95047;
  constexpr double kWhiteZ = 1.08883;
  const double x = (0.4124564 / kWhiteX) * red + (0.3575761 / kWhiteX) * green +
                   (0.1804375 / kWhiteX) * blue;
  const double y = 0.2126729 * red + 0.7151522 * green + 0.0721750 * blue;
  const double z = (0.0193339 / kWhiteZ) * red + (0.1191920 / kWhiteZ) * green +
                   (0.9503041 / kWhiteZ) * blue;
  const double fx = LabCurve(x);
  const double fy = LabCurve(y);
  const double fz = LabCurve(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Lab LabOf(Rgba colour) {
  return LabOfLinear(kLinearLight[colour.red], kLinearLight[colour.green],
                     kLinearLight[colour.blue]);
}

Rgba PreviewColour(std::uint8_t entry) {
  const Rgb& six = DefaultPalette()[entry];
  return {EightBits(six.red), EightBits(six.green), EightBits(six.blue), 255};
}

namespace {

// Every entry in CIELAB, as a preview shows it; made before main, after the
// tables that converting colours looks up.
const std::array<Lab, 256> kPreviewLabs = [] {
  std::array<Lab, 256> labs;
  for (std::size_t i = 0; i < labs.size(); ++i) {
    labs[i] = LabOf(PreviewColour(static_cast<std::uint8_t>(i)));
  }
  return labs;
}();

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
  const NearestSearch search(SearchedEntries());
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
                                kDefaultCellStarts});
}

PaletteMatcher::~PaletteMatcher() = default;

const std::array<Lab, 256>& PaletteMatcher::palette() const {
  return kPreviewLabs;
}

std::uint8_t PaletteMatcher::Nearest(const Lab& lab,
                                     double* squared_distance) const {
  double distance = 0;
  const std::uint8_t entry = search_->Nearest(lab, distance).entry;
  if (squared_distance != nullptr) *squared_distance = distance;
  return entry;
}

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
      known.entry = Nearest(LabOf(colour), &known.squared_distance);
      known.exact = false;
    }
  }
  return {known.entry, known.exact, known.squared_distance};
}

}  // namespace crcsmth
