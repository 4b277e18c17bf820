#ifndef CRCSMTH_PICTURE_CANVAS_H_
#define CRCSMTH_PICTURE_CANVAS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "picture/palette.h"

namespace crcsmth {

inline constexpr int kCanvasWidth = 320;
inline constexpr int kCanvasHeight = 200;
inline constexpr std::size_t kCanvasBytes = kCanvasWidth * kCanvasHeight;

// The program's drawing surface: 320 x 200 colour indices in one block, the
// layout of VGA mode 13h display memory. Pixel (x, y) is byte y * 320 + x.
// It lives in memory only; no display shows it.
class Canvas {
 public:
  // Graphics mode on: every pixel 0, the default palette loaded. There is no
  // display to switch, so it cannot fail.
  void EnterGraphicsMode();

  // Sets pixel (x, y) to `colour` modulo 256 (256 stores 0, -1 stores 255).
  // A point off the canvas changes nothing; (320, 0) is not (0, 1).
  void PlotPoint(std::int32_t x, std::int32_t y, std::int32_t colour);

  // Plots pixels[x] at (x, y) for every x of `pixels`, with PlotPoint's
  // clipping: a row off the canvas changes nothing, and pixels past column
  // 319 are dropped, never carried into the next row.
  void PlotRow(std::int32_t y, std::span<const std::uint8_t> pixels);

  // The canvas's own storage from `offset` on, `count` bytes, not a copy.
  // REQUIRES: offset + count <= kCanvasBytes.
  std::span<const std::uint8_t> ReadCanvasBytes(std::size_t offset,
                                                std::size_t count) const;

  bool graphics_mode() const { return graphics_mode_; }
  const Palette& palette() const { return palette_; }

 private:
  std::array<std::uint8_t, kCanvasBytes> pixels_{};
  Palette palette_{};
  bool graphics_mode_ = false;
};

}  // namespace crcsmth

#endif  // CRCSMTH_PICTURE_CANVAS_H_
