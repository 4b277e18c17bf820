#ifndef CRCSMTH_DRAWING_SURFACE_H_
#define CRCSMTH_DRAWING_SURFACE_H_

#include <cstddef>
#include <cstdint>
#include <span>

namespace crcsmth {

// A pixel's place: x to the right, y down, (0, 0) the top left pixel.
struct Point {
  int x = 0;
  int y = 0;

  friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle of pixels: its top left pixel and its size. Empty where the
// width or the height is 0 or less.
struct Area {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width <= 0 || height <= 0; }
  bool Contains(Point point) const {
    return point.x >= left && point.x < left + width && point.y >= top &&
           point.y < top + height;
  }

  friend bool operator==(const Area&, const Area&) = default;
};

// The rectangle with corners `a` and `b`, both inside it, in any order.
Area AreaBetween(Point a, Point b);

// The pixels of both; empty where they share none.
Area Intersection(Area a, Area b);

// The smallest rectangle holding both; an empty one adds nothing.
Area Bounds(Area a, Area b);

// Colour indices, `width` to a row, row after row: pixel (x, y) is byte
// y * width + x. Drawing changes only the pixels inside `clip`, which lies
// inside the grid. REQUIRES: bytes.size() == width * height.
struct Surface {
  std::span<std::uint8_t> bytes;
  int width = 0;
  int height = 0;
  Area clip;

  // Whether drawing may change `point`.
  bool Drawable(Point point) const { return clip.Contains(point); }

  std::size_t OffsetOf(Point point) const {
    return static_cast<std::size_t>(point.y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(point.x);
  }
};

}  // namespace crcsmth

#endif  // CRCSMTH_DRAWING_SURFACE_H_
