// Where the bytes of a picture file land on the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "failure/failure.h"
#include "picture/canvas.h"
#include "picture/convert_picture.h"
#include "picture/picture_bytes.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace crcsmth {
namespace {

using testing::PictureByte;
using testing::PictureOfLength;

class DrawPictureTest : public ::testing::Test {
 protected:
  // Draws a picture of `length` bytes on a cleared canvas.
  void Draw(std::uint64_t length) {
    testing::WriteBytes("PIC.cel", PictureOfLength(length));
    canvas_.EnterGraphicsMode();
    DrawPicture(InputFile::Open("PIC.cel"), canvas_);
  }

  std::uint8_t At(int x, int y) const {
    return canvas_.ReadCanvasBytes(static_cast<std::size_t>(y * 320 + x), 1)[0];
  }

  static std::uint8_t Byte(std::uint64_t position) {
    return static_cast<std::uint8_t>(PictureByte(position));
  }

  testing::ScopedCurrentDir dir_;
  Canvas canvas_;
};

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
  Draw(1200);
  for (int x = 0; x < 80; ++x) {
    EXPECT_EQ(At(x, 0), Byte(1121 + static_cast<std::uint64_t>(x))) << x;
  }
  const auto rest = canvas_.ReadCanvasBytes(80, kCanvasBytes - 80);
  EXPECT_EQ(std::count(rest.begin(), rest.end(), 0),
            static_cast<std::ptrdiff_t>(rest.size()));
}

TEST_F(DrawPictureTest, LastCanvasRowNeedsATwoHundredAndFirstPixelRow) {
  Draw(64800);
  EXPECT_EQ(At(319, 198), Byte(64800));
  for (int x = 0; x < 320; ++x) EXPECT_EQ(At(x, 199), 0) << x;
}

TEST_F(DrawPictureTest, FileWithoutPixelBytesFails) {
  for (const std::uint64_t length : {0u, 1u, 800u}) {
    EXPECT_THROW(Draw(length), Failure) << length;
  }
}

}  // namespace
}  // namespace crcsmth
