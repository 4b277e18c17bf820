// Fuzzes trkpng's import: the input is a PNG file. It may be refused, with a
// Failure, but never crash or take much memory (run with -malloc_limit_mb),
// and a PNG it takes always gives a whole track image and counts that add
// up, with or without dithering, and a table of its colours that counts
// every pixel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "failure/failure.h"
#include "import/colour_table.h"
#include "import/diff_picture.h"
#include "import/import.h"
#include "picture/track_image.h"
#include "png/png_image.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const auto file = std::as_bytes(std::span(data, size));
  using crcsmth::DitherKind;
  for (const crcsmth::ImportOptions options :
       {crcsmth::ImportOptions{},
        crcsmth::ImportOptions{.dither = DitherKind::kFloydSteinberg},
        crcsmth::ImportOptions{.dither = DitherKind::kOrdered,
        .dither_strength = 60,
        .background = 5},
        crcsmth::ImportOptions{.keep_indices = true}}) {
    try {
      const crcsmth::ImportResult result = crcsmth::ImportPng(file, options);
      Check(crcsmth::kTrackImageHeader.size() + result.pixels.size() ==
            crcsmth::kTrackImageSize);
      Check(result.changes.size() == result.pixels.size());
      Check(result.noticeable <= result.changed &&
            result.changed <= result.pixels.size());
      Check(result.transparent <= result.pixels.size());
      Check(result.scale >= 1 && result.scale <= crcsmth::kMaxScale);
      crcsmth::ImportNotes(result);
      crcsmth::EncodeDiff(result, 1);
      const crcsmth::ColourTable table =
          crcsmth::MakeColourTable(file, options, result);
      std::size_t counted = 0;
      for (const crcsmth::ColourRow& row : table.rows) counted += row.count;
      Check(counted == result.pixels.size());
    } catch (const crcsmth::Failure&) {
    }
  }
  crcsmth::HoldsOnlyATrack(file);
  return 0;
}
