#ifndef CRCSMTH_PAGE_OPEN_TRACK_H_
#define CRCSMTH_PAGE_OPEN_TRACK_H_

// The one track the page holds, between calls of its bindings.
#include <optional>

#include "import/import.h"
#include "picture/canvas.h"

namespace crcsmth {

// The track on screen, and what its import changed where it came from a PNG.
struct Track {
  Canvas canvas;
  std::optional<ImportResult> imported;
};

extern Track track;

}  // namespace crcsmth

#endif  // CRCSMTH_PAGE_OPEN_TRACK_H_
