#include "picture/track_image.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "failure/failure.h"

namespace crcsmth {

void SaveTrackImage(std::string_view track_name, const Canvas& canvas,
                    const InputFile* picture) {
  SaveTrackImageAs(std::string(track_name) + ".trk", canvas, picture);
}

void SaveTrackImageAs(std::string_view file_name, const Canvas& canvas,
                      const InputFile* source) {
  ReplaceWholeFile(file_name,
                   {std::as_bytes(std::span(kTrackImageHeader)),
                    std::as_bytes(canvas.ReadCanvasBytes(kTrackImageOffset,
                                                         kTrackImageLength))},
                   source);
}

void LoadTrackImage(const InputFile& image, Canvas& canvas) {
  if (image.Length() != kTrackImageSize) Fail("not a track image");
  std::array<std::uint8_t, kTrackImageSize> bytes;
  image.ReadAt(0, std::as_writable_bytes(std::span(bytes)));
  if (!std::equal(kTrackImageHeader.begin(), kTrackImageHeader.end(),
                  bytes.begin())) {
    Fail("not a track image");
  }
  PlotTrackImagePixels(std::span(bytes).subspan(kTrackImageHeader.size()),
                       canvas);
}

void PlotTrackImagePixels(std::span<const std::uint8_t> pixels,
                          Canvas& canvas) {
  for (std::size_t row = 0; row * kCanvasWidth < pixels.size(); ++row) {
    canvas.PlotRow(
        static_cast<std::int32_t>(kTrackImageOffset / kCanvasWidth + row),
        pixels.subspan(row * kCanvasWidth, kCanvasWidth));
  }
}

}  // namespace crcsmth
