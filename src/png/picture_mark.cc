/*
 * Records a checksum of a picture's colours inside its PNG, and later tells whether the pixels
 * still match it. EncodeMarkedPng inserts the mark straight after the header chunk;
 * UnchangedKindOf looks for it ahead of the image data, and decodes the picture only once a mark
 * of a known kind is found. Both run PixelsChecksum over the canvas-sized colours, so scale and
 * compression do not affect the result. A Failure while decoding is answered with "no" instead of
 * being passed on.
 */
#include "png/picture_mark.h"

#include <zlib.h>

#include <string_view>

#include "failure/failure.h"
#include "picture/canvas.h"
#include "png/png_chunks.h"

namespace crcsmth {
namespace {

constexpr std::string_view kMarkType = "snPV";
constexpr std::size_t kSignatureSize = 8;
// Length, type and checksum take 4 bytes each, and the header's data 13.
constexpr std::size_t kHeaderChunkSize = 12 + 13;  // IHDR, which comes first

void PutBigEndianWord(std::vector<std::byte>& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    bytes.push_back(static_cast<std::byte>(value >> shift & 0xff));
  }
}

std::uint32_t Crc(std::span<const std::byte> bytes) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()),
            static_cast<uInt>(bytes.size())));
}

// The CRC-32 of 64000 colours, `colour_at(i)` each, as the mark holds it.
template <typename ColourAt>
std::uint32_t PixelsChecksum(ColourAt colour_at) {
  std::vector<std::byte> bytes;
  bytes.reserve(kCanvasBytes * 4);
  for (std::size_t i = 0; i < kCanvasBytes; ++i) {
    const Rgba colour = colour_at(i);
    for (const std::uint8_t component :
         {colour.red, colour.green, colour.blue, colour.alpha}) {
      bytes.push_back(static_cast<std::byte>(component));
    }
  }
  return Crc(bytes);
}

// The mark's data in `png`, where it has a mark whose chunk's own checksum
// holds; empty where not.
std::span<const std::byte> MarkIn(std::span<const std::byte> png) {
  // Twelve bytes is the least a chunk can take; with that many left, the subtraction below cannot
  // wrap.
  for (std::size_t at = kSignatureSize; at + 12 <= png.size();) {
    const std::uint32_t length = BigEndianWord(png.subspan(at));
    if (length > png.size() - at - 12) break;
    const std::span<const std::byte> chunk = png.subspan(at, length + 12);
    const std::string_view type(reinterpret_cast<const char*>(&chunk[4]), 4);
    // The mark is written ahead of the image data, so there is no need to walk further.
    if (type == "IDAT" || type == "IEND") break;
    // Five bytes of data are the kind and the pixels' checksum. The chunk's own checksum covers
    // its type and data, 9 bytes here, and follows them.
    if (type == kMarkType && length == 5 &&
        Crc(chunk.subspan(4, length + 4)) ==
            BigEndianWord(chunk.subspan(8 + 5))) {
      return chunk.subspan(8, 5);
    }
    at += chunk.size();
  }
  return {};
}

}  // namespace

// The colours used need alpha 255, as PreviewPalette gives them: the encoder stores no
// transparency, so the file decodes as opaque and the checksum is compared with that.
std::vector<std::byte> EncodeMarkedPng(std::span<const std::uint8_t> indices,
                                       int scale,
                                       const std::array<Rgba, 256>& palette,
                                       PictureKind kind) {
  std::vector<std::byte> png =
      EncodeIndexedPng(indices, kCanvasWidth, scale, palette);
  std::vector<std::byte> mark;
  PutBigEndianWord(mark, 5);
  for (const char c : kMarkType) mark.push_back(static_cast<std::byte>(c));
  mark.push_back(static_cast<std::byte>(kind));
  PutBigEndianWord(
      mark, PixelsChecksum([&](std::size_t i) { return palette[indices[i]]; }));
  // Skips the four length bytes, which a chunk's checksum does not cover.
  PutBigEndianWord(mark, Crc(std::span(mark).subspan(4)));
  // Byte 8 + 25 = 33, just behind the header chunk, which has to stay first.
  png.insert(png.begin() + kSignatureSize + kHeaderChunkSize, mark.begin(),
             mark.end());
  return png;
}

std::optional<PictureKind> UnchangedKindOf(std::span<const std::byte> png) {
  const std::span<const std::byte> mark = MarkIn(png);
  if (mark.empty()) return std::nullopt;
  // The enum has a fixed one-byte type, so any byte may be cast to it; the test that follows turns
  // away unknown kinds.
  const auto kind = static_cast<PictureKind>(mark[0]);
  if (kind != PictureKind::kPreview && kind != PictureKind::kChanges) {
    return std::nullopt;
  }
  try {
    const PngPicture picture = DecodePng(png);
    // Mixed blocks are refused because the vote can hide a change: one pixel drawn in a 2 x 2
    // block is outvoted 3 to 1, and the checksum would still hold.
    if (picture.mixed_blocks != 0 || PixelsChecksum([&](std::size_t i) {
                                       return picture.ColourAt(i);
                                     }) != BigEndianWord(mark.subspan(1))) {
      return std::nullopt;
    }
  } catch (const Failure&) {
    return std::nullopt;
  }
  return kind;
}

bool SamePixels(std::span<const std::byte> old,
                std::span<const std::byte> with) {
  try {
    const PngPicture a = DecodePng(old);
    const PngPicture b = DecodePng(with);
    // Pixels outvoted in `old` would be lost by replacing it, yet the comparison below cannot see
    // them.
    if (a.mixed_blocks != 0) return false;
    for (std::size_t i = 0; i < kCanvasBytes; ++i) {
      if (!(a.ColourAt(i) == b.ColourAt(i))) return false;
    }
    return true;
  } catch (const Failure&) {
    return false;
  }
}

}  // namespace crcsmth
