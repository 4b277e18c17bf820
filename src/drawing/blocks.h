#ifndef CRCSMTH_DRAWING_BLOCKS_H_
#define CRCSMTH_DRAWING_BLOCKS_H_

#include <cstdint>
#include <vector>

#include "drawing/surface.h"

namespace crcsmth {

// A rectangle of colour indices, `width` to a row.
struct Block {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;
};

// The pixels of `area` that lie inside the surface's clip.
Block CopyBlock(const Surface& surface, Area area);

// Puts `block` with its top left pixel at `at`; only its pixels inside the
// clip change. Gives the area changed, as PaintShape does.
Area PasteBlock(Surface& surface, const Block& block, Point at);

}  // namespace crcsmth

#endif  // CRCSMTH_DRAWING_BLOCKS_H_
