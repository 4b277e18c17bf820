/*
 * Works with half-open edges: left + width is the first column past an area, so right - left is
 * its width.
 */
#include "drawing/surface.h"

#include <algorithm>

namespace crcsmth {

Area AreaBetween(Point a, Point b) {
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  // Both corners are inside, so x from 3 to 5 gives 5 - 3 + 1 = 3 columns.
  return {left, top, std::max(a.x, b.x) - left + 1,
          std::max(a.y, b.y) - top + 1};
}

Area Intersection(Area a, Area b) {
  const int left = std::max(a.left, b.left);
  const int top = std::max(a.top, b.top);
  const int right = std::min(a.left + a.width, b.left + b.width);
  const int bottom = std::min(a.top + a.height, b.top + b.height);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

Area Bounds(Area a, Area b) {
  // An empty area's left and top would otherwise stretch the result.
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int left = std::min(a.left, b.left);
  const int top = std::min(a.top, b.top);
  const int right = std::max(a.left + a.width, b.left + b.width);
  const int bottom = std::max(a.top + a.height, b.top + b.height);
  return {left, top, right - left, bottom - top};
}

}  // namespace crcsmth
