#ifndef CRCSMTH_TRKPNG_DIFF_PICTURE_H_
#define CRCSMTH_TRKPNG_DIFF_PICTURE_H_

#include <cstddef>
#include <vector>

#include "trkpng/import.h"

namespace crcsmth {

// A PNG of what an import changed, 320 x 200 with each pixel `scale` x
// `scale`: the imported track as the game shows it, dimmed where nothing
// changed, each slight change in one bright colour and each noticeable one
// in another. Rows 0 to 19 are black. REQUIRES: 1 <= scale <= 8.
std::vector<std::byte> EncodeDiff(const ImportResult& result, int scale);

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_DIFF_PICTURE_H_
