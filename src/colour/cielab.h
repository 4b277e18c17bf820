#ifndef CRCSMTH_COLOUR_CIELAB_H_
#define CRCSMTH_COLOUR_CIELAB_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "png/png_image.h"

namespace crcsmth {

// sRGB colours in CIELAB, as paint programs mean them. Every number here
// comes from this program's own arithmetic, the four operations on doubles
// that every host rounds alike, and never from the platform's pow or cbrt,
// whose last bits differ between hosts: so the programs and the page match
// every colour alike.
//
// The formula: an 8-bit component v, with c = v / 255, has the linear light
// c / 12.92 up to c = 0.04045 and ((c + 0.055) / 1.055) ^ 2.4 above; the
// linear red, green and blue give X, Y and Z by the sRGB matrix (rows
// 0.4124564 0.3575761 0.1804375, 0.2126729 0.7151522 0.0721750, 0.0193339
// 0.1191920 0.9503041), under sRGB's own white point (0.95047, 1, 1.08883);
// with f(t) = t ^ (1/3) above (6/29) ^ 3 and (29/6) ^ 2 t / 3 + 4/29 below,
// L = 116 f(Y) - 16, a = 500 (f(X / 0.95047) - f(Y)) and
// b = 200 (f(Y) - f(Z / 1.08883)).
struct Lab {
  double l, a, b;
};

// Each 8-bit component in linear light, 0 to 1.
extern const std::array<double, 256> kLinearLight;

inline double LinearOf(std::uint8_t component) {
  return kLinearLight[component];
}

// Light is taken to its 8-bit value in steps narrower than any value's
// share of light, even the darkest's, so that at most one value ends in a
// step.
inline constexpr std::size_t kLightSteps = 4096;
// The value of the light at the start of each step, and where each value's
// share of light ends, halfway to the next one's.
extern const std::array<std::uint8_t, kLightSteps + 1> kValueAtLightStep;
extern const std::array<double, 256> kValueEnds;

// The 8-bit component whose light is nearest to `light`, the higher on a
// tie. REQUIRES: 0 <= light <= 1.
inline std::uint8_t EightBitsOfLight(double light) {
  const auto step =
      static_cast<std::int32_t>(light * static_cast<double>(kLightSteps));
  const std::uint8_t value = kValueAtLightStep[std::size_t(step)];
  return light >= kValueEnds[value] ? static_cast<std::uint8_t>(value + 1)
                                    : value;
}

// The CIELAB colour of a linear-light colour (components 0 to 1), quickly:
// f is looked up in a table, and the colour lies within kLabError of the
// formula's.
Lab LabOfLinear(double red, double green, double blue);
Lab LabOf(Rgba colour);

// How far LabOfLinear's colour may lie from the formula's, as a CIE76
// distance: the table's error of f (tested), times what a, b and L make of
// an error in their f's, with room for rounding.
inline constexpr double kCurveError = 7.0e-6;
inline constexpr double kLabError = kCurveError * 1084 + 1e-9;

// The same colour to within a few units in the last place of its numbers,
// far below kLabError: f's cube roots by Newton's steps. A few times the
// cost of LabOfLinear.
Lab PreciseLabOfLinear(double red, double green, double blue);
Lab PreciseLabOf(Rgba colour);

// f as LabOfLinear looks it up, and as PreciseLabOfLinear works it out.
double TabledLabCurve(double t);
double PreciseLabCurve(double t);

// The square of the CIE76 distance.
inline double SquaredDistance(const Lab& a, const Lab& b) {
  const double dl = a.l - b.l;
  const double da = a.a - b.a;
  const double db = a.b - b.b;
  return dl * dl + da * da + db * db;
}

}  // namespace crcsmth

#endif  // CRCSMTH_COLOUR_CIELAB_H_
