#ifndef CRCSMTH_DRAWING_FILL_H_
#define CRCSMTH_DRAWING_FILL_H_

#include <cstdint>

#include "drawing/surface.h"

namespace crcsmth {

// Sets to `colour` the pixels of the surface's clip that hold the colour
// index of `start` and are reached from it through such pixels, left, right,
// up or down (never diagonally). Gives the smallest area holding them; empty
// where `start` lies outside the clip or already holds `colour`. No
// recursion: the pixels still to visit wait as runs of a row in a list.
Area FloodFill(Surface& surface, Point start, std::uint8_t colour);

}  // namespace crcsmth

#endif  // CRCSMTH_DRAWING_FILL_H_
