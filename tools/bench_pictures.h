// The pictures the benchmark and the tests of the import measure with, each
// 320 x 200 RGBA pixels, row after row. Drawn by arithmetic alone, so each
// is the same on every run.
#ifndef CRCSMTH_TOOLS_BENCH_PICTURES_H_
#define CRCSMTH_TOOLS_BENCH_PICTURES_H_

#include <vector>

#include "png/png_image.h"

namespace crcsmth::bench {

using Pixels = std::vector<Rgba>;

// Like a photo: smooth colour waves with a grain on top, so that nearly
// every pixel has a colour of its own.
Pixels Photo();

// A track drawn in a paint program's own colours, none of them the game's,
// with antialiased edges: grass, a lake, a road with kerbs, trees, a sun.
Pixels Drawing();

// The same drawing on a transparent ground: the grass is left out, and the
// edges of everything else are partly transparent.
Pixels DrawingWithAlpha();

// Flat stripes, most of them within a just noticeable difference of an
// entry, some between entries, under a gradient of sky whose error runs
// into them when dithered.
Pixels FlatAreas();

// `pixels` as an RGBA PNG, or an RGB one where every pixel is opaque.
std::vector<std::byte> EncodePicture(const Pixels& pixels);

}  // namespace crcsmth::bench

#endif  // CRCSMTH_TOOLS_BENCH_PICTURES_H_
