/*
 * Copies rectangles of pixels out of a surface and back into it row by row, both ways limited to
 * the clip. OffsetOf finds where each surface row starts, while a block's rows lie one after
 * another without gaps.
 */
#include "drawing/blocks.h"

#include <algorithm>

namespace crcsmth {

Block CopyBlock(const Surface& surface, Area area) {
  const Area part = Intersection(area, surface.clip);
  Block block{part.width, part.height, {}};
  // Gives a 0 x 0 block, and keeps sizes that hold no pixels away from the casts below.
  if (part.empty()) return {};
  block.bytes.reserve(static_cast<std::size_t>(part.width) *
                      static_cast<std::size_t>(part.height));
  for (int y = part.top; y < part.top + part.height; ++y) {
    const auto first =
        surface.bytes.begin() +
        static_cast<std::ptrdiff_t>(surface.OffsetOf({part.left, y}));
    block.bytes.insert(block.bytes.end(), first, first + part.width);
  }
  return block;
}

Area PasteBlock(Surface& surface, const Block& block, Point at) {
  const Area part =
      Intersection({at.x, at.y, block.width, block.height}, surface.clip);
  if (part.empty()) return {};
  for (int y = part.top; y < part.top + part.height; ++y) {
    // Skips what the clip cuts off: with at.x = -3 and part.left = 0, each row is read from the
    // block's column 3.
    const auto from =
        block.bytes.begin() +
        static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y - at.y) *
                                        static_cast<std::size_t>(block.width) +
                                    static_cast<std::size_t>(part.left - at.x));
    std::copy_n(from, part.width,
                surface.bytes.begin() + static_cast<std::ptrdiff_t>(
                                            surface.OffsetOf({part.left, y})));
  }
  return part;
}

}  // namespace crcsmth
