#include "colour/cielab.h"

#include <limits>

namespace crcsmth {
namespace {

// The fifth root of x, 0 < x <= 1, by Newton's steps down from 1, which
// approach it from above: it stops where a step no longer lowers it.
constexpr double FifthRoot(double x) {
  double root = 1;
  for (;;) {
    const double square = root * root;
    const double next = (4 * root + x / (square * square)) / 5;
    if (!(next < root)) return root;
    root = next;
  }
}

// The sRGB curve: c ^ 2.4 as c ^ 2 times the square of the fifth root.
constexpr double LinearLightOf(double c) {
  if (c <= 0.04045) return c / 12.92;
  const double x = (c + 0.055) / 1.055;
  const double root = FifthRoot(x);
  return x * x * (root * root);
}

constexpr std::array<double, 256> MakeLinearLight() {
  std::array<double, 256> linear{};
  for (std::size_t i = 0; i < linear.size(); ++i) {
    linear[i] = LinearLightOf(static_cast<double>(i) / 255.0);
  }
  return linear;
}

constexpr std::array<double, 256> kLinearTable = MakeLinearLight();

constexpr std::array<double, 256> MakeValueEnds() {
  std::array<double, 256> ends{};
  for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
    ends[i] = (kLinearTable[i] + kLinearTable[i + 1]) / 2;
  }
  ends[255] = std::numeric_limits<double>::infinity();
  return ends;
}

constexpr std::array<double, 256> kEndsTable = MakeValueEnds();

constexpr std::array<std::uint8_t, kLightSteps + 1> MakeValueAtLightStep() {
  std::array<std::uint8_t, kLightSteps + 1> values{};
  std::uint8_t value = 0;
  for (std::size_t step = 0; step <= kLightSteps; ++step) {
    const double light =
        static_cast<double>(step) / static_cast<double>(kLightSteps);
    while (light >= kEndsTable[value]) ++value;
    values[step] = value;
  }
  return values;
}

// f is looked up in a table between 0 and kCurveEnd, with straight steps
// between its points: within kCurveError of the curve, at a fraction of
// the cost.
constexpr double kCurveEnd = 1.25;
constexpr std::size_t kCurveSteps = 4096;

constexpr double kEpsilon = 216.0 / 24389.0;  // (6/29) cubed
constexpr double kKappa = 24389.0 / 27.0;

// f's straight part, near black.
constexpr double LabCurveLine(double t) { return (kKappa * t + 16.0) / 116.0; }

// f at each step. Each cube root comes by Newton's steps from the one
// before, which is close: a few steps reach it to the last bit or so.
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

// The cube root of t > 0 by Newton's steps from `start` > 0: the first step
// lands above the root (the mean of r, r and t / r^2 is at least their
// geometric mean, the root), and from there each step lowers it, until one
// no longer does.
double CubeRoot(double t, double start) {
  double root = (2 * start + t / (start * start)) / 3;
  for (;;) {
    const double next = (2 * root + t / (root * root)) / 3;
    if (!(next < root)) return root;
    root = next;
  }
}

// X, Y and Z of linear light, each over its white, with `curve` for f.
template <typename Curve>
Lab LabWith(Curve curve, double red, double green, double blue) {
  constexpr double kWhiteX = 0.95047;
  constexpr double kWhiteZ = 1.08883;
  const double x = (0.4124564 / kWhiteX) * red + (0.3575761 / kWhiteX) * green +
                   (0.1804375 / kWhiteX) * blue;
  const double y = 0.2126729 * red + 0.7151522 * green + 0.0721750 * blue;
  const double z = (0.0193339 / kWhiteZ) * red + (0.1191920 / kWhiteZ) * green +
                   (0.9503041 / kWhiteZ) * blue;
  const double fx = curve(x);
  const double fy = curve(y);
  const double fz = curve(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

}  // namespace

constinit const std::array<double, 256> kLinearLight = kLinearTable;
constinit const std::array<double, 256> kValueEnds = kEndsTable;
constinit const std::array<std::uint8_t, kLightSteps + 1> kValueAtLightStep =
    MakeValueAtLightStep();

double TabledLabCurve(double t) {
  const double at = t * (static_cast<double>(kCurveSteps) / kCurveEnd);
  if (!(at >= 0 && at < static_cast<double>(kCurveSteps))) {
    return PreciseLabCurve(t);
  }
  const auto step = static_cast<std::int32_t>(at);
  const double part = at - static_cast<double>(step);
  const double* point = kLabCurve.data() + step;
  return point[0] + (point[1] - point[0]) * part;
}

double PreciseLabCurve(double t) {
  if (t <= kEpsilon) return LabCurveLine(t);
  // The table's value is close; above it, t itself is above the root.
  return CubeRoot(t, t < kCurveEnd ? TabledLabCurve(t) : t);
}

Lab LabOfLinear(double red, double green, double blue) {
  return LabWith([](double t) { return TabledLabCurve(t); }, red, green, blue);
}

Lab LabOf(Rgba colour) {
  return LabOfLinear(kLinearLight[colour.red], kLinearLight[colour.green],
                     kLinearLight[colour.blue]);
}

Lab PreciseLabOfLinear(double red, double green, double blue) {
  return LabWith([](double t) { return PreciseLabCurve(t); }, red, green, blue);
}

Lab PreciseLabOf(Rgba colour) {
  return PreciseLabOfLinear(kLinearLight[colour.red],
                            kLinearLight[colour.green],
                            kLinearLight[colour.blue]);
}

}  // namespace crcsmth
