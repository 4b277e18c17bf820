#ifndef CRCSMTH_COLOUR_DITHER_H_
#define CRCSMTH_COLOUR_DITHER_H_

#include <cstdint>
#include <span>

#include "colour/colour_change.h"
#include "png/png_image.h"

namespace crcsmth {

// Gives each pixel of rows 20 to 199 of `picture` its default palette entry
// with Floyd-Steinberg error diffusion, on serpentine rows: the track
// image's `pixels`, and in `changes` how far each moved where it did (the
// others are left as they are); gives the counts of what changed. The error is
// kept in linear light, where mixing colours is what the eye does with
// neighbouring pixels, so that a mix's average follows the drawing. A pixel
// that is a default colour keeps its entry, and neither takes error nor passes
// any on: flat colour stays flat. REQUIRES: pixels and changes hold 57,600
// each.
ChangeCounts DitherColours(const PngPicture& picture,
                           std::span<std::uint8_t> pixels,
                           std::span<PixelChange> changes);

}  // namespace crcsmth

#endif  // CRCSMTH_COLOUR_DITHER_H_
