#ifndef CRCSMTH_PICTURE_CONVERT_PICTURE_H_
#define CRCSMTH_PICTURE_CONVERT_PICTURE_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "host/files.h"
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

// Draws the picture file `picture` on `canvas` with DrawPicture, reading
// only positions 801 to 65120. Raises a Failure for a file of 800 bytes or
// fewer, or when a read fails.
void DrawPictureFile(const InputFile& picture, Canvas& canvas);

// Converts the picture `track_name` + ".cel" into the track image
// `track_name` + ".trk" (see SaveTrackImage). The picture is found as the
// file layer looks names up and is only read. Raises a Failure when the name
// breaks the 8.3 rule, the picture is missing or not a regular file, it is
// too short, or the image cannot be saved; no file is created then, and an
// older image is left as it was.
void ConvertPicture(std::string_view track_name);

}  // namespace crcsmth

#endif  // CRCSMTH_PICTURE_CONVERT_PICTURE_H_
