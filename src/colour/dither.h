#ifndef CRCSMTH_COLOUR_DITHER_H_
#define CRCSMTH_COLOUR_DITHER_H_

#include <cstdint>
#include <span>

#include "colour/colour_change.h"
#include "png/png_image.h"

namespace crcsmth {

enum class DitherKind : std::uint8_t {
  kNone,
  // Error diffusion: what each pixel misses goes to the neighbours not yet
  // matched, with Floyd and Steinberg's weights, on rows that run back and
  // forth.
  kFloydSteinberg,
  // A pattern by place: each colour is a mix of the few entries whose mean
  // comes nearest to it, and a 4 x 4 Bayer matrix says which of them each
  // pixel of an area of that colour takes, so that flat colour gets an even
  // texture and no pixel depends on another.
  kOrdered,
};

// How much of what a pixel misses dithering passes on (error diffusion) or
// mixes in (the pattern), in percent: less than all keeps colours near an
// entry from gathering stray dots, at the cost of the average colour. At
// 90 the benchmark's pictures, blurred as the eye blurs them, lie as near
// their sources as at 100 or nearer, with a tenth fewer dots in flat areas
// between entries (bench/side-by-side.md).
inline constexpr int kDefaultDitherStrength = 90;

struct DitherRequest {
  DitherKind kind = DitherKind::kFloydSteinberg;
  int strength = kDefaultDitherStrength;  // 0 to 100
  std::uint8_t background = 0;            // see KeptEntry
  // Tells a clear change from a large one, as a picture of changes shows
  // them. Without, every noticeable change is marked kClear, which spares
  // the pixels of a photo a distance each.
  bool grade = true;
};

// Gives each pixel of rows 20 to 199 of `picture` a default palette entry
// by dithering as `request` asks: the track image's `pixels`, and in
// `changes` how far each moved where it did (the others are left as they
// are); gives the counts of what changed. Mixes are made in linear light,
// where mixing colours is what the eye does with neighbouring pixels, so
// that a mix's average follows the drawing. A pixel that keeps an entry as
// it is (KeptEntry) keeps it, and one whose own colour lies within
// kNoticeableDistance of an entry takes that entry; neither takes error
// nor passes any on, so flat colour that the palette holds stays flat.
// Every other pixel changes noticeably. REQUIRES: request.kind is not
// kNone; pixels and changes hold 57,600 each.
ChangeCounts DitherColours(const PngPicture& picture,
                           const DitherRequest& request,
                           std::span<std::uint8_t> pixels,
                           std::span<PixelChange> changes);

}  // namespace crcsmth

#endif  // CRCSMTH_COLOUR_DITHER_H_
