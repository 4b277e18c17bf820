#include "picture/convert_picture.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>

#include "failure/failure.h"
#include "picture/draw_picture.h"
#include "picture/track_image_file.h"

namespace crcsmth {

void DrawPictureFile(const InputFile& picture, Canvas& canvas) {
  const std::uint64_t length = picture.Length();
  ExpectPictureLength(length);
  // Only positions 801 to 65120 are read: no later one lands on the canvas.
  const std::uint64_t last = std::min(length, kLastCanvasPosition);
  const auto count = static_cast<std::size_t>(last - kFirstPixelPosition + 1);
  // Every byte is read into before it is used, so none is cleared first.
  const auto pixels = std::make_unique_for_overwrite<std::uint8_t[]>(count);
  const std::span<std::uint8_t> bytes(pixels.get(), count);
  picture.ReadAt(kFirstPixelPosition - 1, std::as_writable_bytes(bytes));
  DrawPicture(bytes, canvas);
}

void ConvertPicture(std::string_view track_name) {
  // The one canvas of the run. Being static, it starts out zeroed by the
  // loader rather than by a clearing pass of its own.
  static Canvas canvas;
  canvas.EnterGraphicsMode();
  const std::string picture_name = std::string(track_name) + ".cel";
  const InputFile picture = NamingFailures(
      picture_name, [&] { return InputFile::Open(picture_name); });
  NamingFailures(picture_name, [&] { DrawPictureFile(picture, canvas); });
  NamingFailures(std::string(track_name) + ".trk",
                 [&] { SaveTrackImage(track_name, canvas, &picture); });
}

}  // namespace crcsmth
