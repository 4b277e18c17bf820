/*
 * Turns a decoded PNG into the bytes of a track image in one of two ways: by copying its indices,
 * or by sending each pixel's colour through a PaletteMatcher. No pixel before kTrackImageOffset is
 * looked at, so odd colours up there change neither the choice nor the inexact count.
 */
#include "trkpng/import.h"

#include <vector>

#include "failure/failure.h"
#include "picture/track_image.h"
#include "trkpng/palette_match.h"

namespace crcsmth {

ImportedPixels ImportPixels(const PngPicture& picture, bool keep_indices) {
  if (keep_indices && !picture.indexed) {
    Fail("not an indexed PNG, so it has no indices to keep");
  }
  constexpr std::size_t kFirst = kTrackImageOffset;
  ImportedPixels imported;
  imported.pixels.resize(kCanvasBytes - kFirst);
  if (picture.indexed) {
    std::vector<bool> shows_default(picture.palette.size());
    for (std::size_t i = 0; i < picture.palette.size(); ++i) {
      // Entry i has to show as default entry i itself, not just as some default colour, because a
      // copied index keeps its number.
      shows_default[i] =
          ShowsAs(picture.palette[i], static_cast<std::uint8_t>(i));
    }
    bool default_palette = true;
    for (std::size_t i = kFirst; i < kCanvasBytes && default_palette; ++i) {
      default_palette = shows_default[picture.indices[i]];
    }
    if (keep_indices || default_palette) {
      imported.pixels.assign(picture.indices.begin() + kFirst,
                             picture.indices.end());
      return imported;
    }
  }
  imported.matched = true;
  PaletteMatcher matcher;
  for (std::size_t i = kFirst; i < kCanvasBytes; ++i) {
    const Rgba& colour = picture.indexed ? picture.palette[picture.indices[i]]
                                         : picture.colours[i];
    bool exact = false;
    imported.pixels[i - kFirst] = matcher.Match(colour, exact);
    if (!exact) ++imported.inexact;
  }
  return imported;
}

}  // namespace crcsmth
