#ifndef CRCSMTH_PICTURE_DRAW_PICTURE_H_
#define CRCSMTH_PICTURE_DRAW_PICTURE_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "picture/canvas.h"

namespace crcsmth {

// Positions in a picture file count its bytes from 1. Positions 1 to 800
// hold the CEL header and palette, which play no part; from 801 on, every
// byte is a colour index, 320 to a row, and the file's first pixel row lands
// one row above the canvas.
inline constexpr std::uint64_t kFirstPixelPosition = 801;
inline constexpr std::int32_t kFirstPixelRow = -1;
// The last position that can land on the canvas: pixel (319, 199).
inline constexpr std::uint64_t kLastCanvasPosition = 65120;

static_assert(kLastCanvasPosition == kFirstPixelPosition - 1 +
                                         std::uint64_t{kCanvasWidth} *
                                             (kCanvasHeight - kFirstPixelRow));

// Plots a picture's pixel bytes on `canvas`: `pixels` holds the bytes from
// position 801 on, and the byte at position p lands at column (p - 801) mod
// 320, row (p - 801) div 320 - 1. Bytes past position 65120 change nothing.
void DrawPicture(std::span<const std::uint8_t> pixels, Canvas& canvas);

// Raises a Failure, saying why, where a picture file of `length` bytes is
// too short to hold a single pixel byte (800 bytes or fewer).
void ExpectPictureLength(std::uint64_t length);

// What a person should know of the preview of a picture file of `length`
// bytes that begins with `head`: that it is a picture of another kind,
// whose bytes are shown as pixels all the same, or that it is too short
// to reach the track's last rows, which stay black. None for a CEL picture
// of 320 x 200 (64,800 bytes) or more, whose last row is black too: the
// conversion starts one row above the screen.
std::vector<std::string> PictureFileNotes(std::string_view head,
                                          std::uint64_t length);

// DrawPicture with the bytes of a whole picture file. Raises a Failure for a
// file of 800 bytes or fewer, which holds no pixel byte.
void DrawPictureBytes(std::span<const std::byte> file, Canvas& canvas);

// Sets rows 0 to 19, which no track image holds, to colour 0: a picture then
// shows as the track image made from it.
void ClearRowsAboveTrack(Canvas& canvas);

}  // namespace crcsmth

#endif  // CRCSMTH_PICTURE_DRAW_PICTURE_H_
