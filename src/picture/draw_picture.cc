#include "picture/draw_picture.h"

#include <algorithm>
#include <array>
#include <string>

#include "failure/failure.h"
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

void DrawPictureBytes(std::span<const std::byte> file, Canvas& canvas) {
  ExpectPictureLength(file.size());
  const auto pixels = file.subspan(kFirstPixelPosition - 1);
  DrawPicture(
      {reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size()},
      canvas);
}

void ClearRowsAboveTrack(Canvas& canvas) {
  const std::array<std::uint8_t, kCanvasWidth> blank{};
  for (std::int32_t y = 0; y < kTrackImageOffset / kCanvasWidth; ++y) {
    canvas.PlotRow(y, blank);
  }
}

}  // namespace crcsmth
