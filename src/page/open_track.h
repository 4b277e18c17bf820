#ifndef CRCSMTH_PAGE_OPEN_TRACK_H_
#define CRCSMTH_PAGE_OPEN_TRACK_H_

// The one track the page holds, between calls of its bindings.
#include <cstddef>
#include <optional>
#include <vector>

#include "import/colour_table.h"
#include "import/import.h"
#include "picture/canvas.h"

namespace crcsmth {

// The track on screen, and what its import changed where it came from a PNG,
// with the PNG and the options it was imported with, for its colour table
// and the picture of its changes.
struct Track {
  Canvas canvas;
  std::optional<ImportResult> imported;
  std::vector<std::byte> png;
  ImportOptions options;
  std::optional<ColourTable> colours;  // made when first asked for
};

extern Track track;

}  // namespace crcsmth

#endif  // CRCSMTH_PAGE_OPEN_TRACK_H_
