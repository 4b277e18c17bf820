// Fuzzes trkpng's import: the input is a PNG file. It may be refused, with a
// Failure, but never crash or take much memory (run with -malloc_limit_mb),
// and a PNG it takes always gives a whole track image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "failure/failure.h"
#include "picture/track_image.h"
#include "trkpng/import.h"
#include "trkpng/png_image.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const auto file = std::as_bytes(std::span(data, size));
  for (const bool keep_indices : {false, true}) {
    try {
      const crcsmth::PngPicture picture = crcsmth::DecodePng(file);
      const crcsmth::ImportedPixels imported =
          crcsmth::ImportPixels(picture, keep_indices);
      Check(crcsmth::kTrackImageHeader.size() + imported.pixels.size() ==
            crcsmth::kTrackImageSize);
      Check(imported.inexact <= imported.pixels.size());
      Check(imported.matched || imported.inexact == 0);
    } catch (const crcsmth::Failure&) {
    }
  }
  return 0;
}
