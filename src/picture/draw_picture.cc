/*
 * Cuts a picture's pixel bytes into rows of 320 and leaves it to Canvas::PlotRow to drop what
 * falls off the canvas. The row counter starts at -1, so the first 320 bytes vanish and the second
 * 320 fill row 0. DrawPicture accepts an empty span; the length check belongs to the callers that
 * hold a whole file.
 */
#include "picture/draw_picture.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "failure/failure.h"
#include "picture/picture_formats.h"
#include "picture/track_image.h"

namespace crcsmth {

void DrawPicture(std::span<const std::uint8_t> pixels, Canvas& canvas) {
  std::int32_t y = kFirstPixelRow;
  for (std::size_t start = 0; start < pixels.size();
       start += kCanvasWidth, ++y) {
    canvas.PlotRow(
        y, pixels.subspan(start, std::min<std::size_t>(kCanvasWidth,
                                                       pixels.size() - start)));
  }
}

void ExpectPictureLength(std::uint64_t length) {
  if (length < kFirstPixelPosition) {
    Fail("holds " + std::to_string(length) +
         " bytes, and a picture's pixels begin after byte 800: it is too "
         "short to be a picture");
  }
}

std::vector<std::string> PictureFileNotes(std::string_view head,
                                          std::uint64_t length) {
  // This test comes first, so a short file of another format gets only the format note.
  if (const std::optional<std::string_view> format = PictureFormatOf(head)) {
    return {"is a " + std::string(*format) +
            " picture, not a CEL picture: its bytes are shown as pixels; "
            "to make a track of it, give it a .png name if it is a PNG, or "
            "save it as PNG first"};
  }
  // Canvas row y is whole once the file reaches position 1121 + 320 y + 319.
  const std::uint64_t first_pixel = kFirstPixelPosition + kCanvasWidth;
  // The comparison keeps the unsigned subtraction from wrapping. A file of 64,800 bytes gives
  // (64800 - 1121 + 1) / 320 = 199 whole rows, 0 to 198, just enough for no note.
  const std::uint64_t whole_rows =
      length < first_pixel ? 0 : (length - first_pixel + 1) / kCanvasWidth;
  const std::uint64_t track_start = kTrackImageOffset / kCanvasWidth;
  if (whole_rows >= kCanvasHeight - 1) return {};
  return {"holds " + WithThousands(length) +
          " bytes, fewer than a 320 x 200 CEL picture (64,800): the track's "
          "rows from " +
          std::to_string(std::max(whole_rows, track_start)) +
          " on are black where no byte reached them"};
}

void DrawPictureBytes(std::span<const std::byte> file, Canvas& canvas) {
  ExpectPictureLength(file.size());
  // Needs the length check above: subspan past the end is undefined.
  const auto pixels = file.subspan(kFirstPixelPosition - 1);
  DrawPicture(
      {reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size()},
      canvas);
}

// Call it after drawing, since DrawPicture writes these rows too.
void ClearRowsAboveTrack(Canvas& canvas) {
  const std::array<std::uint8_t, kCanvasWidth> blank{};
  for (std::int32_t y = 0; y < kTrackImageOffset / kCanvasWidth; ++y) {
    canvas.PlotRow(y, blank);
  }
}

}  // namespace crcsmth
