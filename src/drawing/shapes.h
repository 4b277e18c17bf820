#ifndef CRCSMTH_DRAWING_SHAPES_H_
#define CRCSMTH_DRAWING_SHAPES_H_

#include <cstdint>
#include <vector>

#include "drawing/surface.h"

namespace crcsmth {

// Pixels `left` to `right` of row `y`, both included.
struct Span {
  int y = 0;
  int left = 0;
  int right = 0;

  friend bool operator==(const Span&, const Span&) = default;
};

// The pixels of a shape, as spans; they may overlap, and may lie off any
// surface (painting clips them).
using Shape = std::vector<Span>;

// The largest pen, in pixels.
inline constexpr int kMaxPen = 4;

// The line from `from` to `to` by Bresenham's rule (the error kept as
// dx + dy, x stepped where 2 * error >= dy, y where 2 * error <= dx), every
// point of it a `pen` x `pen` square from x - pen / 2, y - pen / 2. One
// point where from == to. REQUIRES: 1 <= pen <= kMaxPen, coordinates within
// +-32767.
Shape LineShape(Point from, Point to, int pen);

// The rectangle with corners `a` and `b`: its outline, one pixel wide, or
// all of it.
Shape RectangleShape(Point a, Point b, bool filled);

// The ellipse inscribed in the rectangle with corners `a` and `b`, of size
// w x h: filled, the pixels whose centres lie inside it, that is with
// (2 (x - left) + 1 - w)^2 h^2 + (2 (y - top) + 1 - h)^2 w^2 <= w^2 h^2;
// its outline, those of them with a neighbour above, below, left or right
// outside it. REQUIRES: coordinates within +-32767.
Shape EllipseShape(Point a, Point b, bool filled);

// `to` moved so that the rectangle from `from` is a square: each side as
// long as the longer one, on the side of `from` that `to` lies on.
Point SquareCorner(Point from, Point to);

// `to` moved so that the line from `from` is level, upright or at 45
// degrees, whichever is nearest its direction.
Point SnappedLineEnd(Point from, Point to);

// Sets the pixels of `shape` inside the surface's clip to `colour`. Gives
// the smallest area holding every pixel it set (empty where none).
Area PaintShape(Surface& surface, const Shape& shape, std::uint8_t colour);

}  // namespace crcsmth

#endif  // CRCSMTH_DRAWING_SHAPES_H_
