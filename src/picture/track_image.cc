#include "picture/track_image.h"

#include <algorithm>

#include "failure/failure.h"

namespace crcsmth {

void PlotTrackImagePixels(std::span<const std::uint8_t> pixels,
                          Canvas& canvas) {
  for (std::size_t row = 0; row * kCanvasWidth < pixels.size(); ++row) {
    canvas.PlotRow(
        static_cast<std::int32_t>(kTrackImageOffset / kCanvasWidth + row),
        pixels.subspan(row * kCanvasWidth, kCanvasWidth));
  }
}

void LoadTrackImageBytes(std::span<const std::byte> image, Canvas& canvas) {
  const auto bytes = std::span(
      reinterpret_cast<const std::uint8_t*>(image.data()), image.size());
  if (bytes.size() != kTrackImageSize ||
      !std::equal(kTrackImageHeader.begin(), kTrackImageHeader.end(),
                  bytes.begin())) {
    Fail("not a track image");
  }
  PlotTrackImagePixels(bytes.subspan(kTrackImageHeader.size()), canvas);
}

std::vector<std::byte> TrackImageBytes(const Canvas& canvas) {
  std::vector<std::byte> image(kTrackImageSize);
  std::copy(kTrackImageHeader.begin(), kTrackImageHeader.end(),
            reinterpret_cast<std::uint8_t*>(image.data()));
  const std::span<const std::uint8_t> pixels =
      canvas.ReadCanvasBytes(kTrackImageOffset, kTrackImageLength);
  std::copy(
      pixels.begin(), pixels.end(),
      reinterpret_cast<std::uint8_t*>(image.data()) + kTrackImageHeader.size());
  return image;
}

}  // namespace crcsmth
