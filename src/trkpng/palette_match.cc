#include "trkpng/palette_match.h"

#include <cmath>

#include "picture/palette.h"

namespace crcsmth {
namespace {

// Whether `eight` is one of the usual 8-bit forms of the 6-bit `six`.
bool IsScalingOf(unsigned eight, unsigned six) {
  return eight == six * 4 || eight == (six * 255 + 31) / 63 ||
         eight == ((six << 2) | (six >> 4));
}

std::uint8_t OverBlack(std::uint8_t component, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((component * alpha + 127) / 255);
}

double Linear(std::uint8_t component) {
  const double c = component / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LabCurve(double t) {
  constexpr double kEpsilon = 216.0 / 24389.0;
  constexpr double kKappa = 24389.0 / 27.0;
  return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

}  // namespace

std::optional<std::uint8_t> DefaultPaletteEntry(Rgba colour) {
  const unsigned red = colour.red >> 2;
  const unsigned green = colour.green >> 2;
  const unsigned blue = colour.blue >> 2;
  if (!IsScalingOf(colour.red, red) || !IsScalingOf(colour.green, green) ||
      !IsScalingOf(colour.blue, blue)) {
    return std::nullopt;
  }
  for (unsigned i = 0; i < 256; ++i) {
    const Rgb& entry = DefaultPalette()[i];
    if (entry.red == red && entry.green == green && entry.blue == blue) {
      return static_cast<std::uint8_t>(i);
    }
  }
  return std::nullopt;
}

bool ShowsAs(Rgba colour, std::uint8_t entry) {
  const Rgb& six = DefaultPalette()[entry];
  return colour.alpha == 255 && IsScalingOf(colour.red, six.red) &&
         IsScalingOf(colour.green, six.green) &&
         IsScalingOf(colour.blue, six.blue);
}

PaletteMatcher::PaletteMatcher() {
  for (std::size_t i = 0; i < 256; ++i) {
    const Rgb& entry = DefaultPalette()[i];
    palette_[i] = ToLab(EightBits(entry.red), EightBits(entry.green),
                        EightBits(entry.blue));
  }
}

// sRGB under standard daylight white, as paint programs mean their colours.
PaletteMatcher::Lab PaletteMatcher::ToLab(std::uint8_t red, std::uint8_t green,
                                          std::uint8_t blue) {
  const double r = Linear(red);
  const double g = Linear(green);
  const double b = Linear(blue);
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const double fx = LabCurve(x);
  const double fy = LabCurve(y);
  const double fz = LabCurve(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

std::uint8_t PaletteMatcher::Match(Rgba colour, bool& exact) {
  const Rgba seen{OverBlack(colour.red, colour.alpha),
                  OverBlack(colour.green, colour.alpha),
                  OverBlack(colour.blue, colour.alpha), 255};
  const std::uint32_t key = (std::uint32_t{seen.red} << 16) |
                            (std::uint32_t{seen.green} << 8) | seen.blue;
  if (const auto known = known_.find(key); known != known_.end()) {
    exact = known->second.second;
    return known->second.first;
  }
  if (const std::optional<std::uint8_t> entry = DefaultPaletteEntry(seen)) {
    exact = true;
    known_.emplace(key, std::pair{*entry, true});
    return *entry;
  }
  exact = false;
  const Lab lab = ToLab(seen.red, seen.green, seen.blue);
  std::uint8_t best = 0;
  double best_distance = INFINITY;
  for (std::size_t i = 0; i < 256; ++i) {
    const double dl = lab.l - palette_[i].l;
    const double da = lab.a - palette_[i].a;
    const double db = lab.b - palette_[i].b;
    const double distance = dl * dl + da * da + db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = static_cast<std::uint8_t>(i);
    }
  }
  known_.emplace(key, std::pair{best, false});
  return best;
}

}  // namespace crcsmth
