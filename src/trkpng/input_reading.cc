#include "trkpng/input_reading.h"

#include <cstdint>

#include "picture/convert_picture.h"
#include "picture/draw_picture.h"
#include "picture/track_image_file.h"
#include "png/png_image.h"

namespace crcsmth {

std::vector<std::byte> ReadWholePng(const InputFile& file) {
  const std::uint64_t length = file.Length();
  ExpectPngFileSize(length);
  std::vector<std::byte> bytes(static_cast<std::size_t>(length));
  file.ReadAt(0, bytes);
  return bytes;
}

void DrawPreviewInput(const InputFile& file, Kind kind, Canvas& canvas) {
  canvas.EnterGraphicsMode();
  if (kind == Kind::kTrack) {
    LoadTrackImage(file, canvas);
  } else {
    DrawPictureFile(file, canvas);
    ClearRowsAboveTrack(canvas);
  }
}

}  // namespace crcsmth
