#ifndef CRCSMTH_TRKPNG_DITHER_H_
#define CRCSMTH_TRKPNG_DITHER_H_

#include "trkpng/import.h"
#include "trkpng/png_image.h"

namespace crcsmth {

// Gives each pixel of rows 20 to 199 of `picture` its default palette entry
// with Floyd-Steinberg error diffusion, on serpentine rows, and counts what
// changed in `result`. The error is kept in linear light, where mixing
// colours is what the eye does with neighbouring pixels, so that a mix's
// average follows the drawing. A pixel that is a default colour keeps its
// entry, and neither takes error nor passes any on: flat colour stays flat.
// REQUIRES: result.pixels and result.changes hold 57,600 each.
void DitherColours(const PngPicture& picture, ImportResult& result);

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_DITHER_H_
