/*
 * Finds the default palette entry for an 8-bit colour. Match first looks in a small cache, then
 * asks DefaultPaletteEntry for an entry that the colour is under a usual 6-to-8-bit scaling, and
 * only when there is none converts the colour to CIELAB and takes the nearest entry. Nearest
 * relies on the constructor having sorted the distinct colours by lightness. The sorted keys and
 * the linear-light table are built once, at first use, and shared by the whole program.
 */
#include "trkpng/palette_match.h"

#include <algorithm>
#include <cmath>

#include "picture/palette.h"

namespace crcsmth {
namespace {

// Whether `eight` is one of the usual 8-bit forms of the 6-bit `six`.
bool IsScalingOf(unsigned eight, unsigned six) {
  // The forms can differ: 15 gives 60, 61 and 60, while 63 gives 252, 255 and 255.
  return eight == six * 4 || eight == (six * 255 + 31) / 63 ||
         eight == ((six << 2) | (six >> 4));
}

std::uint32_t SixBitKey(unsigned red, unsigned green, unsigned blue) {
  // Green and blue must not exceed 63, or they would run into the component above them; 63, 0, 1
  // gives 258049.
  return (red << 12) | (green << 6) | blue;
}

// Each distinct default colour's 6-bit key with its lowest entry, in key
// order.
struct KeyedEntry {
  std::uint32_t key;
  std::uint8_t entry;
};
const std::vector<KeyedEntry>& EntriesByKey() {
  static const std::vector<KeyedEntry> entries = [] {
    std::vector<KeyedEntry> keyed;
    for (unsigned i = 0; i < 256; ++i) {
      const Rgb& entry = DefaultPalette()[i];
      keyed.push_back({SixBitKey(entry.red, entry.green, entry.blue),
                       static_cast<std::uint8_t>(i)});
    }
    // Stable, so the lowest entry comes first among equal keys.
    std::stable_sort(
        keyed.begin(), keyed.end(),
        [](const KeyedEntry& a, const KeyedEntry& b) { return a.key < b.key; });
    return keyed;
  }();
  return entries;
}

double LabCurve(double t) {
  // The two branches meet at kEpsilon, where both give 6/29, so the curve has no jump.
  constexpr double kEpsilon = 216.0 / 24389.0;
  constexpr double kKappa = 24389.0 / 27.0;
  return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

std::uint8_t BlendOverBlack(std::uint8_t component, std::uint8_t alpha) {
  // Adding 127 rounds to the nearest: 200 at alpha 130 gives 26127 / 255 = 102, where dividing
  // 26000 alone would give 101.
  return static_cast<std::uint8_t>((component * alpha + 127) / 255);
}

constexpr std::size_t kKnownSlots = 4096;

std::size_t SlotOf(std::uint32_t rgb) {
  // The product wraps at 32 bits and the shift leaves its top 12, a number from 0 to 4095.
  return static_cast<std::size_t>((rgb * 2654435761u) >> 20) % kKnownSlots;
}

}  // namespace

std::optional<std::uint8_t> DefaultPaletteEntry(Rgba colour) {
  // Every form of a six-bit v lies from 4v to 4v + 3, so the top six bits are the one candidate to
  // test.
  const unsigned red = colour.red >> 2;
  const unsigned green = colour.green >> 2;
  const unsigned blue = colour.blue >> 2;
  if (!IsScalingOf(colour.red, red) || !IsScalingOf(colour.green, green) ||
      !IsScalingOf(colour.blue, blue)) {
    return std::nullopt;
  }
  const std::uint32_t key = SixBitKey(red, green, blue);
  const std::vector<KeyedEntry>& entries = EntriesByKey();
  const auto found = std::lower_bound(
      entries.begin(), entries.end(), key,
      [](const KeyedEntry& entry, std::uint32_t k) { return entry.key < k; });
  if (found == entries.end() || found->key != key) return std::nullopt;
  return found->entry;
}

bool ShowsAs(Rgba colour, std::uint8_t entry) {
  const Rgb& six = DefaultPalette()[entry];
  return colour.alpha == 255 && IsScalingOf(colour.red, six.red) &&
         IsScalingOf(colour.green, six.green) &&
         IsScalingOf(colour.blue, six.blue);
}

Rgba OverBlack(Rgba colour) {
  return {BlendOverBlack(colour.red, colour.alpha),
          BlendOverBlack(colour.green, colour.alpha),
          BlendOverBlack(colour.blue, colour.alpha), 255};
}

double LinearOf(std::uint8_t component) {
  static const std::array<double, 256> linear = [] {
    std::array<double, 256> table;
    for (std::size_t i = 0; i < 256; ++i) {
      const double c = static_cast<double>(i) / 255.0;
      // Components up to 10 take the straight piece, since 10 / 255 is about 0.0392; from 11 on
      // the power applies.
      table[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return table;
  }();
  return linear[component];
}

// sRGB under standard daylight white, as paint programs mean their colours.
Lab LabOfLinear(double red, double green, double blue) {
  // Dividing by the white point's own x and z brings white to 1 on all three axes, hence to
  // lightness 100 with a and b at 0, but for rounding.
  const double x =
      (0.4124564 * red + 0.3575761 * green + 0.1804375 * blue) / 0.95047;
  const double y = 0.2126729 * red + 0.7151522 * green + 0.0721750 * blue;
  const double z =
      (0.0193339 * red + 0.1191920 * green + 0.9503041 * blue) / 1.08883;
  const double fx = LabCurve(x);
  const double fy = LabCurve(y);
  const double fz = LabCurve(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Lab LabOf(Rgba colour) {
  return LabOfLinear(LinearOf(colour.red), LinearOf(colour.green),
                     LinearOf(colour.blue));
}

double SquaredDistance(const Lab& a, const Lab& b) {
  const double dl = a.l - b.l;
  const double da = a.a - b.a;
  const double db = a.b - b.b;
  return dl * dl + da * da + db * db;
}

Rgba PreviewColour(std::uint8_t entry) {
  const Rgb& six = DefaultPalette()[entry];
  return {EightBits(six.red), EightBits(six.green), EightBits(six.blue), 255};
}

PaletteMatcher::PaletteMatcher() : known_(kKnownSlots) {
  for (std::size_t i = 0; i < 256; ++i) {
    const auto entry = static_cast<std::uint8_t>(i);
    palette_[i] = LabOf(PreviewColour(entry));
    // An entry of the same colour as a lower one can never be the nearest.
    if (std::none_of(by_lightness_.begin(), by_lightness_.end(),
                     [&](const Candidate& c) {
                       return DefaultPalette()[c.entry] ==
                              DefaultPalette()[entry];
                     })) {
      by_lightness_.push_back({palette_[i], entry});
    }
  }
  std::stable_sort(
      by_lightness_.begin(), by_lightness_.end(),
      [](const Candidate& a, const Candidate& b) { return a.lab.l < b.lab.l; });
}

// Walks outwards from the lightness of `lab`, nearer lightness first. The
// distance of an entry is never less than the square of its difference in
// lightness, so once that square on both sides exceeds the best distance,
// no entry further out can be nearer, nor as near.
std::uint8_t PaletteMatcher::Nearest(const Lab& lab) const {
  const auto above = std::lower_bound(
      by_lightness_.begin(), by_lightness_.end(), lab.l,
      [](const Candidate& c, double l) { return c.lab.l < l; });
  // `up` is the first candidate at least as light as `lab`, `down` the one before it, or -1 where
  // none is darker.
  std::ptrdiff_t up = above - by_lightness_.begin();
  std::ptrdiff_t down = up - 1;
  const auto size = static_cast<std::ptrdiff_t>(by_lightness_.size());
  double best_distance = INFINITY;
  std::uint8_t best = 0;
  const auto consider = [&](const Candidate& c) {
    const double distance = SquaredDistance(lab, c.lab);
    if (distance < best_distance ||
        (distance == best_distance && c.entry < best)) {
      best_distance = distance;
      best = c.entry;
    }
  };
  for (;;) {
    // A side that has run out gets an infinite gap; once both have, its square exceeds the best
    // distance found and ends the loop.
    const double up_gap =
        up < size ? by_lightness_[std::size_t(up)].lab.l - lab.l : INFINITY;
    const double down_gap =
        down >= 0 ? lab.l - by_lightness_[std::size_t(down)].lab.l : INFINITY;
    if (up_gap <= down_gap) {
      // Strictly greater, as a tie may still lie there: at a best distance of 9, a gap of 3 is
      // still tried and a gap of 4 ends the walk.
      if (up_gap * up_gap > best_distance) break;
      consider(by_lightness_[std::size_t(up++)]);
    } else {
      if (down_gap * down_gap > best_distance) break;
      consider(by_lightness_[std::size_t(down--)]);
    }
  }
  return best;
}

std::uint8_t PaletteMatcher::Match(Rgba colour, bool& exact) {
  const std::uint32_t rgb = (std::uint32_t{colour.red} << 16) |
                            (std::uint32_t{colour.green} << 8) | colour.blue;
  Known& known = known_[SlotOf(rgb)];
  // Many colours share a slot, so the whole colour must agree; bit 31 keeps black, whose RGB is 0,
  // from matching an unused slot. On a miss the new colour takes the slot over.
  if (known.colour == (rgb | 0x80000000u)) {
    exact = known.exact;
    return known.entry;
  }
  const std::optional<std::uint8_t> entry = DefaultPaletteEntry(colour);
  exact = entry.has_value();
  known = {rgb | 0x80000000u, exact ? *entry : Nearest(LabOf(colour)), exact};
  return known.entry;
}

}  // namespace crcsmth
