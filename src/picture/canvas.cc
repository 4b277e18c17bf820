/*
 * Keeps the picture as one flat array and checks coordinates before turning them into an offset,
 * because an unchecked x of 320 would land in the next row.
 */
#include "picture/canvas.h"

#include <algorithm>
#include <cassert>

namespace crcsmth {
namespace {

bool OnCanvas(std::int32_t x, std::int32_t y) {
  return x >= 0 && x < kCanvasWidth && y >= 0 && y < kCanvasHeight;
}

std::size_t OffsetOf(std::int32_t x, std::int32_t y) {
  return static_cast<std::size_t>(y) * kCanvasWidth +
         static_cast<std::size_t>(x);
}

}  // namespace

void Canvas::EnterGraphicsMode() {
  pixels_.fill(0);
  palette_ = DefaultPalette();
  graphics_mode_ = true;
}

void Canvas::PlotPoint(std::int32_t x, std::int32_t y, std::int32_t colour) {
  if (!OnCanvas(x, y)) return;
  pixels_[OffsetOf(x, y)] = static_cast<std::uint8_t>(colour);
}

void Canvas::PlotRow(std::int32_t y, std::span<const std::uint8_t> pixels) {
  // Column 0 is always in range, so this tests the row alone and OffsetOf never gets a negative y.
  if (!OnCanvas(0, y)) return;
  const std::size_t count =
      std::min(pixels.size(), static_cast<std::size_t>(kCanvasWidth));
  std::copy_n(pixels.begin(), count, pixels_.begin() + OffsetOf(0, y));
}

std::span<const std::uint8_t> Canvas::ReadCanvasBytes(std::size_t offset,
                                                      std::size_t count) const {
  // Comparing count with the space left, not summing the two, keeps a huge count from wrapping
  // round and passing.
  assert(offset <= kCanvasBytes && count <= kCanvasBytes - offset);
  return std::span(pixels_).subspan(offset, count);
}

}  // namespace crcsmth
