#ifndef CRCSMTH_IMPORT_DIFF_PICTURE_H_
#define CRCSMTH_IMPORT_DIFF_PICTURE_H_

#include <cstddef>
#include <span>
#include <vector>

#include "import/import.h"
#include "png/png_image.h"

namespace crcsmth {

// A PNG of what an import changed, 320 x 200 with each pixel `scale` x
// `scale`: the imported track as the game shows it, dimmed where nothing
// changed, and each changed pixel in the colour of its PixelChange: blue
// for slight, orange for clear, yellow for large. Rows 0 to 19 are black.
// REQUIRES: 1 <= scale <= 8.
std::vector<std::byte> EncodeDiff(const ImportResult& result, int scale);

// The colour that marks a pixel of `change` in that picture; for kNone,
// none: the pixel's own colour, dimmed.
Rgba ChangeMarkColour(PixelChange change);

// Whether the PNG `png` is such a picture of changes, at any scale: every
// pixel one of its colours. False for anything else, a PNG that cannot be
// read among them.
bool IsDiffPicture(std::span<const std::byte> png);

}  // namespace crcsmth

#endif  // CRCSMTH_IMPORT_DIFF_PICTURE_H_
