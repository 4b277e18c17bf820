#ifndef CRCSMTH_PICTURE_TRACK_IMAGE_H_
#define CRCSMTH_PICTURE_TRACK_IMAGE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "picture/canvas.h"

namespace crcsmth {

// The track image is a memory image: a 7-byte header that says where in
// display memory its bytes belong, then canvas rows 20 to 199.
inline constexpr std::uint8_t kTrackImageSignature = 0xFD;
inline constexpr std::uint16_t kTrackImageSegment = 0xA000;  // mode 13h memory
inline constexpr std::uint16_t kTrackImageOffset = 6400;     // row 20
inline constexpr std::uint16_t kTrackImageLength = 57600;    // rows 20 to 199

static_assert(kTrackImageOffset == 20 * kCanvasWidth);
static_assert(kTrackImageOffset + kTrackImageLength == kCanvasBytes);

// The header: the signature, then the three words, each low byte first.
inline constexpr std::array<std::uint8_t, 7> kTrackImageHeader = {
    kTrackImageSignature,    kTrackImageSegment & 0xFF,
    kTrackImageSegment >> 8, kTrackImageOffset & 0xFF,
    kTrackImageOffset >> 8,  kTrackImageLength & 0xFF,
    kTrackImageLength >> 8,
};

// The whole file: the header and the pixel bytes.
inline constexpr std::size_t kTrackImageSize =
    kTrackImageHeader.size() + kTrackImageLength;

// Puts a track image's 57,600 pixel bytes into canvas rows 20 to 199; rows
// 0 to 19 are left as they are. REQUIRES: pixels.size() == 57600.
void PlotTrackImagePixels(std::span<const std::uint8_t> pixels, Canvas& canvas);

// Raises a Failure, "not a track image" and the length, unless `length` is
// a track image's, 57,607 bytes.
void ExpectTrackImageLength(std::uint64_t length);

// PlotTrackImagePixels with the pixel bytes of the track image `image`.
// Raises a Failure, "not a track image" and why, unless it is exactly
// 57,607 bytes and begins with the header.
void LoadTrackImageBytes(std::span<const std::byte> image, Canvas& canvas);

// The track image of `canvas`: the header, then canvas bytes 6400 to 63999.
std::vector<std::byte> TrackImageBytes(const Canvas& canvas);

}  // namespace crcsmth

#endif  // CRCSMTH_PICTURE_TRACK_IMAGE_H_
