/*
 * Computes test pictures pixel by pixel, row after row, and packs them as PNG bytes. Two of them
 * share one path: SceneAt gives the colour at a point, and Smoothed averages such points into
 * pixels over either a grass or a transparent ground. The other two compute their pixels directly,
 * one from waves plus seeded noise, one from a gradient above stripes. No state is kept between
 * calls, so they can be made in any order.
 */
#include "bench_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "picture/canvas.h"

namespace crcsmth::bench {
namespace {

constexpr int kWidth = kCanvasWidth;
constexpr int kHeight = kCanvasHeight;

std::uint8_t Clamped(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// The drawing's colours, a paint program's own.
constexpr Rgba kGrass = {86, 160, 60, 255};
constexpr Rgba kLake = {60, 120, 200, 255};
constexpr Rgba kRoad = {96, 96, 100, 255};
constexpr Rgba kKerbRed = {220, 40, 40, 255};
constexpr Rgba kKerbWhite = {245, 245, 245, 255};
constexpr Rgba kTree = {30, 100, 40, 255};
constexpr Rgba kSun = {250, 220, 80, 255};
constexpr Rgba kSky = {120, 180, 240, 255};
constexpr Rgba kNothing = {0, 0, 0, 0};

// What the drawing holds at the point (x, y), `ground` on the grass.
Rgba SceneAt(double x, double y, Rgba ground) {
  // The first match wins, so the order is the stacking: at (230, 60) the point lies inside the
  // lake's ellipse, but d is 65 and the kerb is drawn.
  if (y < 20) return kSky;
  if (std::hypot(x - 40, y - 45) < 15) return kSun;
  // Distance to the segment from (90, 125) to (230, 125) makes the track a ring with two straights
  // and two round bends.
  const double along = std::clamp(x, 90.0, 230.0);
  const double d = std::hypot(x - along, y - 125);
  if (d >= 40 && d <= 62) return kRoad;
  if ((d >= 36 && d < 40) || (d > 62 && d <= 66)) {
    // On the straights atan2 is constant, so x / 40 makes the stripes there: a red and white pair
    // every 20 pixels. Adding 10 keeps the fmod operand positive, as a negative remainder would
    // always pass as red.
    const double angle = std::atan2(y - 125, x - along) + x / 40;
    return std::fmod(angle + 10, 0.5) < 0.25 ? kKerbRed : kKerbWhite;
  }
  if (std::hypot((x - 255) / 50, (y - 45) / 18) < 1) return kLake;
  for (const double tree_x : {20.0, 150.0, 165.0, 300.0}) {
    if (std::hypot(x - tree_x, y - 185) < 8) return kTree;
  }
  return ground;
}

// Each pixel the mean of 4 x 4 points of the scene, as a paint program
// smooths edges: colours in proportion to their share of the opaque points,
// alpha to that share.
Pixels Smoothed(Rgba ground) {
  Pixels pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      double sum[4] = {};
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const Rgba c =
              SceneAt(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4, ground);
          sum[0] += c.red * c.alpha;
          sum[1] += c.green * c.alpha;
          sum[2] += c.blue * c.alpha;
          sum[3] += c.alpha;
        }
      }
      // Without an opaque point the divisions below would be 0 / 0.
      if (sum[3] == 0) {
        pixels.push_back(kNothing);
        continue;
      }
      // With 4 of 16 points on a tree and the rest on kNothing, sum[3] is 1020: alpha becomes 64
      // and the colour stays the tree's own, not darkened.
      pixels.push_back({Clamped(sum[0] / sum[3]), Clamped(sum[1] / sum[3]),
                        Clamped(sum[2] / sum[3]), Clamped(sum[3] / 16)});
    }
  }
  return pixels;
}

}  // namespace

Pixels Photo() {
  std::mt19937 random(1);
  std::uniform_int_distribution<int> grain(-20, 20);
  Pixels pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double waves[3] = {std::sin(x / 23.0 + y / 41.0),
                               std::sin(x / 37.0 - y / 19.0),
                               std::cos((x + y) / 29.0)};
      std::uint8_t rgb[3];
      for (int c = 0; c < 3; ++c) {
        // The value stays within 7 to 247, so the grain is never cut off. Draws are taken per
        // channel in loop order; reordering the loops changes the picture.
        rgb[c] =
            Clamped(static_cast<int>(127 + 100 * waves[c]) + grain(random));
      }
      pixels.push_back({rgb[0], rgb[1], rgb[2], 255});
    }
  }
  return pixels;
}

Pixels Drawing() { return Smoothed(kGrass); }

Pixels DrawingWithAlpha() { return Smoothed(kNothing); }

Pixels FlatAreas() {
  // Within 2.3 of an entry, but for the road (2.4 from a grey), the grass
  // (18 from two greens) and a dark grey (2.5 from another).
  constexpr Rgba kStripes[] = {{98, 98, 98, 255},
                               {2, 168, 3, 255},
                               {170, 2, 1, 255},
                               {86, 84, 253, 255},
                               {250, 250, 250, 255},
                               {168, 86, 2, 255},
                               {0, 166, 166, 255},
                               kRoad,
                               kGrass,
                               {80, 80, 84, 255}};
  Pixels pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (y < 70) {
        const double t = y / 69.0;
        // Red reaches 255 before the lower right corner, where the sum would be about 270.
        pixels.push_back({Clamped(90 + 140 * t + x / 8.0),
                          Clamped(150 + 90 * t), Clamped(230 + 20 * t), 255});
      } else {
        // Ten stripes of 32 pixels fill the width of 320; fewer entries would be read past the
        // end.
        pixels.push_back(kStripes[x / 32]);
      }
    }
  }
  return pixels;
}

std::vector<std::byte> EncodePicture(const Pixels& pixels) {
  // One pixel that is not opaque gives the whole picture four samples per pixel.
  const bool opaque = std::all_of(pixels.begin(), pixels.end(),
                                  [](Rgba c) { return c.alpha == 255; });
  std::vector<std::uint8_t> samples;
  for (const Rgba& c : pixels) {
    samples.insert(samples.end(), {c.red, c.green, c.blue});
    if (!opaque) samples.push_back(c.alpha);
  }
  return opaque ? EncodeRgbPng(samples, 1) : EncodeRgbaPng(samples);
}

}  // namespace crcsmth::bench
