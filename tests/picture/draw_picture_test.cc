// Where the bytes of a picture file land on the canvas.
#include "picture/draw_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

#include "picture/canvas.h"
#include "picture/picture_bytes.h"

namespace crcsmth {
namespace {

using testing::PictureByte;
using testing::PictureOfLength;

// Calls DrawPicture directly, without a file or the program, and compares canvas pixels with the
// bytes expected at file positions counted from 1.
class DrawPictureTest : public ::testing::Test {
 protected:
  // Draws the pixel bytes of a picture of `length` bytes (at least 800) on
  // a cleared canvas, straight from memory.
  void Draw(std::uint64_t length) {
    const std::string picture = PictureOfLength(length);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(picture.data());
    // Clears what an earlier Draw left, since some tests draw more than once on the same canvas.
    canvas_.EnterGraphicsMode();
    // Passes on what follows the 800 header bytes. A length below 800 would make the unsigned
    // subtraction wrap to a huge size.
    DrawPicture(std::span(bytes + 800, picture.size() - 800), canvas_);
  }

  std::uint8_t At(int x, int y) const {
    return canvas_.ReadCanvasBytes(static_cast<std::size_t>(y * 320 + x), 1)[0];
  }

  static std::uint8_t Byte(std::uint64_t position) {
    return static_cast<std::uint8_t>(PictureByte(position));
  }

  Canvas canvas_;
};

// Positions 801 to 1120 are the first pixel row, which is not shown, so 1121 lands at (0, 0). Row
// 20 starts at 1121 + 20 * 320 = 7521, and the last pixel is 1121 + 199 * 320 + 319 = 65120.
TEST_F(DrawPictureTest, PositionsLandOneRowUp) {
  Draw(65120);
  EXPECT_EQ(At(0, 0), Byte(1121));
  EXPECT_EQ(At(319, 0), Byte(1440));
  EXPECT_EQ(At(0, 1), Byte(1441));
  EXPECT_EQ(At(0, 20), Byte(7521));
  EXPECT_EQ(At(319, 199), Byte(65120));
}

TEST_F(DrawPictureTest, FirstPixelRowFallsAboveTheCanvas) {
  for (const std::uint64_t length : {801u, 1120u}) {
    Draw(length);
    const auto all = canvas_.ReadCanvasBytes(0, kCanvasBytes);
    EXPECT_EQ(std::count(all.begin(), all.end(), 0), 64000) << length;
  }
}

TEST_F(DrawPictureTest, PartialRowFillsItsFirstColumnsOnly) {
  // 1200 - 1120 leaves 80 bytes for canvas row 0.
  Draw(1200);
  for (int x = 0; x < 80; ++x) {
    EXPECT_EQ(At(x, 0), Byte(1121 + static_cast<std::uint64_t>(x))) << x;
  }
  const auto rest = canvas_.ReadCanvasBytes(80, kCanvasBytes - 80);
  EXPECT_EQ(std::count(rest.begin(), rest.end(), 0),
            static_cast<std::ptrdiff_t>(rest.size()));
}

TEST_F(DrawPictureTest, LastCanvasRowNeedsATwoHundredAndFirstPixelRow) {
  // 800 + 200 * 320: exactly 200 pixel rows, of which the first is hidden, so canvas row 199 gets
  // nothing and stays 0.
  Draw(64800);
  EXPECT_EQ(At(319, 198), Byte(64800));
  for (int x = 0; x < 320; ++x) EXPECT_EQ(At(x, 199), 0) << x;
}

}  // namespace
}  // namespace crcsmth
