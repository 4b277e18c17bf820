/*
 * Checks the canvas byte by byte through its own read calls, then the default palette. The canvas
 * tests share a fixture that enters graphics mode first, plot points or rows, and compare the
 * whole canvas with an expected array built by hand, so a stray write anywhere shows as well as a
 * missing one. Offsets follow y * 320 + x, one byte a pixel. The palette tests need no canvas: one
 * compares the table with a golden file, the other with chosen entries and an upper bound.
 */
#include "picture/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/palette.h"
#include "support/files.h"

namespace crcsmth {
namespace {

class CanvasTest : public ::testing::Test {
 protected:
  // Runs before each test body, so tests may plot at once and can expect 0 wherever they did not
  // write.
  CanvasTest() { canvas_.EnterGraphicsMode(); }

  std::vector<std::uint8_t> Bytes() const {
    const auto all = canvas_.ReadCanvasBytes(0, kCanvasBytes);
    return {all.begin(), all.end()};
  }

  Canvas canvas_;
};

TEST_F(CanvasTest, GraphicsModeClearsEveryPixelAndLoadsThePalette) {
  // One counter serves as both x and y: the height of 200 is less than the width of 320, so the
  // diagonal stays on the canvas.
  for (int y = 0; y < kCanvasHeight; ++y) canvas_.PlotPoint(y, y, 7);
  canvas_.EnterGraphicsMode();
  EXPECT_TRUE(canvas_.graphics_mode());
  EXPECT_EQ(Bytes(), std::vector<std::uint8_t>(kCanvasBytes, 0));
  EXPECT_EQ(canvas_.palette(), DefaultPalette());
}

// `offset` is written out rather than computed, so the test does not repeat the canvas's own
// arithmetic: (5, 2) is 2 * 320 + 5 = 645.
struct PlotCase {
  std::int32_t x, y, colour;
  std::size_t offset;
  std::uint8_t stored;
};

// The stored byte is the low eight bits of the colour: 300 - 256 = 44, -1 becomes 255, and
// INT32_MIN, a multiple of 256, becomes 0.
TEST_F(CanvasTest, PlotPointSetsOneByteWithColourModulo256) {
  const PlotCase cases[] = {
      {0, 0, 9, 0, 9},
      {5, 2, 1, 645, 1},
      {319, 199, 9, 63999, 9},
      {319, 0, 3, 319, 3},
      {0, 199, 4, 63680, 4},
      {10, 10, 256, 3210, 0},
      {10, 10, 300, 3210, 44},
      {10, 10, -1, 3210, 255},
      {10, 10, INT32_MIN, 3210, 0},
      {10, 10, 511, 3210, 255},
  };
  for (const PlotCase& c : cases) {
    canvas_.EnterGraphicsMode();
    canvas_.PlotPoint(10, 10, 77);  // something for a colour 0 to overwrite
    canvas_.PlotPoint(c.x, c.y, c.colour);
    std::vector<std::uint8_t> expected(kCanvasBytes, 0);
    expected[3210] = 77;
    // Has to follow the line for 3210: the cases at (10, 10) share that offset, and their colour
    // must replace the 77.
    expected[c.offset] = c.stored;
    EXPECT_EQ(Bytes(), expected) << c.x << "," << c.y << " colour " << c.colour;
  }
}

TEST_F(CanvasTest, PointsOffTheCanvasChangeNothing) {
  // Some of these would hit a real pixel if only the offset were checked: (320, 0) gives 320,
  // which is (0, 1), and (-1, 200) gives 63999, the last pixel. Each coordinate therefore needs
  // its own range check.
  const std::int32_t points[][2] = {{-1, 0},        {0, -1},       {320, 0},
                                    {0, 200},       {320, 199},    {-1, 200},
                                    {INT32_MIN, 0}, {0, INT32_MAX}};
  for (const auto& point : points) {
    canvas_.PlotPoint(point[0], point[1], 9);
  }
  EXPECT_EQ(Bytes(), std::vector<std::uint8_t>(kCanvasBytes, 0));
}

TEST_F(CanvasTest, PlotRowClipsLikePlotPoint) {
  // 80 bytes longer than a row, so an unclipped copy would run on into the next one.
  const std::vector<std::uint8_t> long_row(400, 5);
  canvas_.PlotRow(-1, long_row);
  canvas_.PlotRow(200, long_row);
  EXPECT_EQ(Bytes(), std::vector<std::uint8_t>(kCanvasBytes, 0));

  canvas_.PlotRow(3, long_row);
  canvas_.PlotRow(7, std::vector<std::uint8_t>{1, 2, 3});
  std::vector<std::uint8_t> expected(kCanvasBytes, 0);
  std::fill_n(expected.begin() + 3 * 320, 320, 5);  // row 4 stays 0
  expected[7 * 320] = 1;
  expected[7 * 320 + 1] = 2;
  expected[7 * 320 + 2] = 3;
  EXPECT_EQ(Bytes(), expected);
}

TEST_F(CanvasTest, ReadCanvasBytesIsAViewOfTheCanvasItself) {
  canvas_.PlotPoint(0, 20, 1);
  canvas_.PlotPoint(319, 199, 2);
  // 6400 is 20 * 320, the start of row 20, and 6400 + 57600 = 64000 reaches exactly to the end of
  // the canvas.
  const auto image = canvas_.ReadCanvasBytes(6400, 57600);
  ASSERT_EQ(image.size(), 57600u);
  EXPECT_EQ(image.front(), 1);
  EXPECT_EQ(image.back(), 2);
  canvas_.PlotPoint(1, 20, 3);  // seen through the same view: no copy
  EXPECT_EQ(image[1], 3);
  EXPECT_EQ(canvas_.ReadCanvasBytes(0, kCanvasBytes).data() + 6400,
            image.data());
  // An empty read may start one past the last byte.
  EXPECT_EQ(canvas_.ReadCanvasBytes(kCanvasBytes, 0).size(), 0u);
}

// All 256 entries against the palette as written down from the VGA
// default's own description, three bytes an entry.
TEST(PaletteTest, WholePaletteMatchesTheGoldenFile) {
  const std::string golden =
      testing::ReadBytes(std::filesystem::path(CRCSMTH_TEST_DATA) / "picture" /
                         "data" / "default_palette.golden");
  // 256 entries of three bytes. It is an ASSERT because the loop below indexes up to byte 767.
  ASSERT_EQ(golden.size(), 768u);
  for (std::size_t entry = 0; entry < 256; ++entry) {
    const Rgb& got = DefaultPalette()[entry];
    const Rgb want{static_cast<std::uint8_t>(golden[3 * entry]),
                   static_cast<std::uint8_t>(golden[3 * entry + 1]),
                   static_cast<std::uint8_t>(golden[3 * entry + 2])};
    EXPECT_EQ(got, want) << "entry " << entry;
  }
}

TEST(PaletteTest, EntriesFollowTheVgaDefaultRule) {
  const struct {
    int entry;
    Rgb colour;
  } cases[] = {
      {0, {0, 0, 0}},     {1, {0, 0, 42}},     {6, {42, 21, 0}},
      {15, {63, 63, 63}}, {16, {0, 0, 0}},     {23, {24, 24, 24}},
      {31, {63, 63, 63}}, {32, {0, 0, 63}},    {40, {63, 0, 0}},
      {44, {63, 63, 0}},  {48, {0, 63, 0}},    {55, {0, 16, 63}},
      {56, {31, 31, 63}}, {80, {45, 45, 63}},  {104, {0, 0, 28}},
      {176, {0, 0, 16}},  {247, {11, 12, 16}}, {248, {0, 0, 0}},
      {255, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Rgb& got = DefaultPalette()[static_cast<std::size_t>(c.entry)];
    // The int conversions make a failure print numbers; a uint8_t would be streamed as a
    // character.
    EXPECT_EQ(got, c.colour) << "entry " << c.entry << " is " << int{got.red}
                             << "," << int{got.green} << "," << int{got.blue};
  }
  // VGA colour components have six bits, so 63 is full brightness.
  for (const Rgb& colour : DefaultPalette()) {
    EXPECT_LE(std::max({colour.red, colour.green, colour.blue}), 63);
  }
}

}  // namespace
}  // namespace crcsmth
