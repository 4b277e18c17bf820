#ifndef CRCSMTH_PNG_PICTURE_MARK_H_
#define CRCSMTH_PNG_PICTURE_MARK_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "png/png_image.h"

namespace crcsmth {

// The mark the programs put in a picture they write, so that they can tell
// later whether anyone has drawn on it: a private chunk ("snPV", which by
// its type is not safe to copy, so an editor that changes the picture
// leaves it out) that says which kind of picture it is and holds a CRC-32
// of its 320 x 200 pixels' colours (red, green, blue, alpha, row after row;
// a scaled picture's blocks counted once).
enum class PictureKind : std::uint8_t {
  kPreview = 'P',  // a track as the game shows it
  kChanges = 'C',  // a picture of what an import changed
};

// `indices`, 320 to a row, as an 8-bit indexed PNG with `palette`, every
// pixel a `scale` x `scale` block (EncodeIndexedPng), carrying the mark of
// `kind`. REQUIRES: 64000 indices, 1 <= scale <= kMaxScale.
std::vector<std::byte> EncodeMarkedPng(std::span<const std::uint8_t> indices,
                                       int scale,
                                       const std::array<Rgba, 256>& palette,
                                       PictureKind kind);

// The kind of picture of the programs' own that `png` is, where it carries
// the mark and its pixels are still those the mark was made for: nobody has
// drawn on it since. nullopt for anything else, a PNG that cannot be read
// among them.
std::optional<PictureKind> UnchangedKindOf(std::span<const std::byte> png);

// Whether the PNGs `old` and `with` show the same 320 x 200 pixels, at any
// scale, `old`'s every block of one colour: a picture that replacing would
// not change. False where either cannot be read.
bool SamePixels(std::span<const std::byte> old,
                std::span<const std::byte> with);

}  // namespace crcsmth

#endif  // CRCSMTH_PNG_PICTURE_MARK_H_
