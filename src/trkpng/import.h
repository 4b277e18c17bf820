#ifndef CRCSMTH_TRKPNG_IMPORT_H_
#define CRCSMTH_TRKPNG_IMPORT_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "trkpng/png_image.h"

namespace crcsmth {

struct ImportedPixels {
  // The track image's 57,600 pixel bytes: rows 20 to 199.
  std::vector<std::uint8_t> pixels;
  bool matched = false;     // colours were matched to the default palette
  std::size_t inexact = 0;  // pixels that matched no default colour exactly
};

// The track image pixels of `picture`: its indices, where it is indexed and
// its palette is the default one on every index rows 20 to 199 use, or
// where `keep_indices` says so; else each colour's default palette entry
// (see PaletteMatcher). Raises a Failure for `keep_indices` on a PNG that is
// not indexed.
ImportedPixels ImportPixels(const PngPicture& picture, bool keep_indices);

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_IMPORT_H_
