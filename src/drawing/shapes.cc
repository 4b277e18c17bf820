#include "drawing/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace crcsmth {
namespace {

// Adds `point` as a pen's square, joining a single pixel to the span it
// continues on its row.
void AddPoint(Shape& shape, Point point, int pen) {
  if (pen == 1 && !shape.empty()) {
    Span& last = shape.back();
    if (last.y == point.y && (last.right + 1 == point.x)) {
      last.right = point.x;
      return;
    }
    if (last.y == point.y && (last.left - 1 == point.x)) {
      last.left = point.x;
      return;
    }
  }
  const int left = point.x - pen / 2;
  const int top = point.y - pen / 2;
  for (int y = top; y < top + pen; ++y) {
    shape.push_back({y, left, left + pen - 1});
  }
}

// The columns of row `row` (0 for the top one) that the ellipse filling a
// box of `width` x `height` holds, from the box's left; left > right where
// it holds none.
Span EllipseRow(int row, std::int64_t width, std::int64_t height) {
  const std::int64_t ey = 2 * row + 1 - height;
  // ex^2 * h^2 <= limit, where ex = 2 * column + 1 - width.
  const std::int64_t limit = width * width * (height * height - ey * ey);
  const Span none{row, 0, -1};
  if (limit < 0) return none;
  auto inside = [&](std::int64_t ex) {
    return ex * ex * height * height <= limit;
  };
  std::int64_t reach = static_cast<std::int64_t>(
      std::sqrt(static_cast<double>(limit)) / static_cast<double>(height));
  while (inside(reach + 1)) ++reach;
  while (reach > 0 && !inside(reach)) --reach;
  // ex runs over the values of width - 1's parity only.
  if ((reach - (width - 1)) % 2 != 0) --reach;
  if (reach < 0) return none;
  return {row, static_cast<int>((width - 1 - reach) / 2),
          static_cast<int>((width - 1 + reach) / 2)};
}

// Row `row`'s outline: its pixels with a neighbour outside the ellipse,
// where `above` and `below` are the rows beside it.
void AddOutlineRow(Shape& shape, const Span& row, const Span& above,
                   const Span& below) {
  // Inside the outline: pixels with both neighbours in the row and in the
  // rows above and below.
  const int inner_left = std::max({row.left + 1, above.left, below.left});
  const int inner_right = std::min({row.right - 1, above.right, below.right});
  if (inner_left > inner_right) {
    shape.push_back(row);
  } else {
    shape.push_back({row.y, row.left, inner_left - 1});
    shape.push_back({row.y, inner_right + 1, row.right});
  }
}

}  // namespace

Shape LineShape(Point from, Point to, int pen) {
  Shape shape;
  const int dx = std::abs(to.x - from.x);
  const int dy = -std::abs(to.y - from.y);
  const int step_x = from.x < to.x ? 1 : -1;
  const int step_y = from.y < to.y ? 1 : -1;
  int error = dx + dy;
  Point point = from;
  while (true) {
    AddPoint(shape, point, pen);
    if (point == to) break;
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      point.x += step_x;
    }
    if (doubled <= dx) {
      error += dx;
      point.y += step_y;
    }
  }
  return shape;
}

Shape RectangleShape(Point a, Point b, bool filled) {
  const Area box = AreaBetween(a, b);
  const int right = box.left + box.width - 1;
  const int bottom = box.top + box.height - 1;
  Shape shape;
  for (int y = box.top; y <= bottom; ++y) {
    if (filled || y == box.top || y == bottom) {
      shape.push_back({y, box.left, right});
    } else {
      shape.push_back({y, box.left, box.left});
      if (right != box.left) shape.push_back({y, right, right});
    }
  }
  return shape;
}

Shape EllipseShape(Point a, Point b, bool filled) {
  const Area box = AreaBetween(a, b);
  // The box's rows, placed where they lie, with an empty row above and below.
  std::vector<Span> rows{{box.top - 1, 0, -1}};
  for (int row = 0; row < box.height; ++row) {
    const Span span = EllipseRow(row, box.width, box.height);
    rows.push_back(
        {box.top + row, box.left + span.left, box.left + span.right});
  }
  rows.push_back({box.top + box.height, 0, -1});
  Shape shape;
  for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
    if (rows[i].left > rows[i].right) continue;
    if (filled) {
      shape.push_back(rows[i]);
    } else {
      AddOutlineRow(shape, rows[i], rows[i - 1], rows[i + 1]);
    }
  }
  return shape;
}

Point SquareCorner(Point from, Point to) {
  const int side = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  return {from.x + (to.x < from.x ? -side : side),
          from.y + (to.y < from.y ? -side : side)};
}

Point SnappedLineEnd(Point from, Point to) {
  const int dx = std::abs(to.x - from.x);
  const int dy = std::abs(to.y - from.y);
  // tan(22.5 degrees) is about 5 / 12.
  if (12 * dy < 5 * dx) return {to.x, from.y};
  if (12 * dx < 5 * dy) return {from.x, to.y};
  return SquareCorner(from, to);
}

Area PaintShape(Surface& surface, const Shape& shape, std::uint8_t colour) {
  Area painted;
  for (const Span& span : shape) {
    const Area row = Intersection(
        surface.clip, {span.left, span.y, span.right - span.left + 1, 1});
    if (row.empty()) continue;
    const auto first =
        surface.bytes.begin() +
        static_cast<std::ptrdiff_t>(surface.OffsetOf({row.left, row.top}));
    std::fill_n(first, row.width, colour);
    painted = Bounds(painted, row);
  }
  return painted;
}

}  // namespace crcsmth
