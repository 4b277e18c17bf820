/*
 * Converts between a canvas and a track image held in memory. Loading checks the length, then the
 * header, and touches the canvas only after both hold, so a rejected image leaves it unchanged.
 * Saving joins the header to the canvas bytes from row 20 on, and since both directions share the
 * header's constants, loading accepts what saving makes.
 */
#include "picture/track_image.h"

#include <algorithm>
#include <string>

#include "failure/failure.h"

namespace crcsmth {

void PlotTrackImagePixels(std::span<const std::uint8_t> pixels,
                          Canvas& canvas) {
  // The first row lands on canvas row 6400 / 320 = 20, and 57,600 bytes make 180 rows, so the last
  // is row 199.
  for (std::size_t row = 0; row * kCanvasWidth < pixels.size(); ++row) {
    canvas.PlotRow(
        static_cast<std::int32_t>(kTrackImageOffset / kCanvasWidth + row),
        pixels.subspan(row * kCanvasWidth, kCanvasWidth));
  }
}

void ExpectTrackImageLength(std::uint64_t length) {
  if (length == kTrackImageSize) return;
  Fail("not a track image: it holds " + WithThousands(length) +
       " bytes, and a track image 57,607");
}

void LoadTrackImageBytes(std::span<const std::byte> image, Canvas& canvas) {
  const auto bytes = std::span(
      reinterpret_cast<const std::uint8_t*>(image.data()), image.size());
  // Has to come before the header comparison, which reads seven bytes without looking at the
  // length.
  ExpectTrackImageLength(bytes.size());
  if (!std::equal(kTrackImageHeader.begin(), kTrackImageHeader.end(),
                  bytes.begin())) {
    Fail(
        "not a track image: a track image begins with the bytes FD 00 A0 00 "
        "19 00 E1");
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
