#include "trkpng/colour_cells.h"

#if CRCSMTH_COLOUR_CELLS
namespace crcsmth {
#include "colour_cells.inc"
}  // namespace crcsmth
#endif
