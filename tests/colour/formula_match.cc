/*
 * Converts 8-bit sRGB colours to CIELAB and searches the palette by distance there; the
 * constructor tables the channel curve and the palette's Lab values, so a search converts only the
 * colour asked for.
 */
#include "colour/formula_match.h"

#include <cmath>

#include "colour/palette_match.h"

namespace crcsmth::testing {
namespace {

long double Curve(long double t) {
  // Both pieces give 6/29 here: the line as (8 + 16) / 116, the cube root as that of (6/29)^3.
  constexpr long double kEpsilon = 216.0L / 24389.0L;
  return t > kEpsilon ? cbrtl(t) : (24389.0L / 27.0L * t + 16) / 116;
}

}  // namespace

FormulaMatcher::FormulaMatcher() {
  for (unsigned v = 0; v < 256; ++v) {
    const long double c = v / 255.0L;
    linear_[v] = c <= 0.04045L ? c / 12.92L : powl((c + 0.055L) / 1.055L, 2.4L);
  }
  // Needs linear_ filled first, as LabOf reads it.
  for (unsigned i = 0; i < 256; ++i) {
    palette_[i] = LabOf(PreviewColour(static_cast<std::uint8_t>(i)));
  }
}

FormulaMatcher::Lab FormulaMatcher::LabOf(Rgba colour) const {
  const long double r = linear_[colour.red];
  const long double g = linear_[colour.green];
  const long double b = linear_[colour.blue];
  // Each divisor is its row's sum, so white gives x = z = 1 and a and b near 0.
  const long double x =
      (0.4124564L * r + 0.3575761L * g + 0.1804375L * b) / 0.95047L;
  const long double y = 0.2126729L * r + 0.7151522L * g + 0.0721750L * b;
  const long double z =
      (0.0193339L * r + 0.1191920L * g + 0.9503041L * b) / 1.08883L;
  return {116 * Curve(y) - 16, 500 * (Curve(x) - Curve(y)),
          200 * (Curve(y) - Curve(z))};
}

std::uint8_t FormulaMatcher::Nearest(Rgba colour) const {
  if (const std::optional<std::uint8_t> entry = DefaultPaletteEntry(colour)) {
    return *entry;
  }
  const Lab lab = LabOf(colour);
  const auto distance = [&](const Lab& entry) {
    const long double dl = lab.l - entry.l;
    const long double da = lab.a - entry.a;
    const long double db = lab.b - entry.b;
    // Left squared, as a root would not change the order.
    return dl * dl + da * da + db * db;
  };
  std::uint8_t best = 0;
  long double best_distance = distance(palette_[0]);
  for (unsigned i = 1; i < 256; ++i) {
    const long double d = distance(palette_[i]);
    // Strictly less, so an equal later entry never replaces an earlier one.
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<std::uint8_t>(i);
    }
  }
  return best;
}

}  // namespace crcsmth::testing
