#ifndef CRCSMTH_TESTS_DRAWING_SURFACE_GRID_H_
#define CRCSMTH_TESTS_DRAWING_SURFACE_GRID_H_

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "drawing/shapes.h"
#include "drawing/surface.h"

namespace crcsmth {

// A grid of bytes that owns its storage, for a test to draw on.
struct Grid {
  Grid(int width, int height, Area clip, std::uint8_t colour = 0)
      : bytes(static_cast<std::size_t>(width * height), colour),
        surface{bytes, width, height, clip} {}
  Grid(int width, int height, std::uint8_t colour = 0)
      : Grid(width, height, {0, 0, width, height}, colour) {}

  std::uint8_t At(int x, int y) const {
    return bytes[static_cast<std::size_t>(y * surface.width + x)];
  }

  // The points holding `colour`.
  std::set<std::pair<int, int>> PointsOf(std::uint8_t colour) const {
    std::set<std::pair<int, int>> points;
    for (int y = 0; y < surface.height; ++y) {
      for (int x = 0; x < surface.width; ++x) {
        if (At(x, y) == colour) points.insert({x, y});
      }
    }
    return points;
  }

  std::vector<std::uint8_t> bytes;
  Surface surface;
};

// Every pixel of `shape`, each once.
inline std::set<std::pair<int, int>> PointsOf(const Shape& shape) {
  std::set<std::pair<int, int>> points;
  for (const Span& span : shape) {
    for (int x = span.left; x <= span.right; ++x) points.insert({x, span.y});
  }
  return points;
}

}  // namespace crcsmth

#endif  // CRCSMTH_TESTS_DRAWING_SURFACE_GRID_H_
