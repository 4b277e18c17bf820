#include "drawing/fill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drawing/blocks.h"
#include "drawing/surface_grid.h"

namespace crcsmth {
namespace {

using Points = std::set<std::pair<int, int>>;

// The pixels a 4-connected fill from `start` reaches, by a search of its
// own: those of start's colour, inside `clip`, through left, right, up and
// down.
Points Reached(const Grid& grid, Area clip, Point start) {
  Points reached;
  if (!clip.Contains(start)) return reached;
  const std::uint8_t target = grid.At(start.x, start.y);
  std::deque<Point> waiting{start};
  reached.insert({start.x, start.y});
  while (!waiting.empty()) {
    const Point p = waiting.front();
    waiting.pop_front();
    for (const Point next : {Point{p.x - 1, p.y}, Point{p.x + 1, p.y},
                             Point{p.x, p.y - 1}, Point{p.x, p.y + 1}}) {
      if (!clip.Contains(next) || grid.At(next.x, next.y) != target) continue;
      if (reached.insert({next.x, next.y}).second) waiting.push_back(next);
    }
  }
  return reached;
}

// A picture for a fill to find its way through.
struct FillCase {
  std::string name;
  int width, height;
  Area clip;
  Point start;
  std::uint8_t colour;
  // The colour of pixel (x, y) before the fill.
  std::uint8_t (*pixel)(int x, int y);
};

std::uint8_t Plain(int, int) { return 3; }
std::uint8_t Checks(int x, int y) { return (x + y) % 2 ? 3 : 4; }
std::uint8_t Ring(int x, int y) {
  const int dx = x - 20, dy = y - 20;
  const int distance = dx * dx + dy * dy;
  return distance >= 64 && distance < 100 ? 1 : 3;
}
// A diagonal wall: 4-connected fills do not cross it, 8-connected would.
std::uint8_t Diagonal(int x, int y) { return x == y ? 1 : 3; }
// Walls on every other row, each with a gap at the end the last one did
// not leave open: one corridor that winds down the whole grid.
std::uint8_t Winding(int x, int y) {
  if (y % 2 == 0) return 3;
  const bool gap = (y / 2) % 2 ? x == 0 : x == 99;
  return gap ? 3 : 1;
}

TEST(FillTest, FillsWhatA4ConnectedSearchReaches) {
  const FillCase cases[] = {
      {"the whole track", 320, 200, {0, 20, 320, 180}, {5, 100}, 7, Plain},
      {"the whole grid, from a corner",
       50,
       40,
       {0, 0, 50, 40},
       {49, 39},
       7,
       Plain},
      {"one pixel of a checkerboard",
       30,
       30,
       {0, 0, 30, 30},
       {4, 4},
       7,
       Checks},
      {"inside a ring", 40, 40, {0, 0, 40, 40}, {20, 20}, 7, Ring},
      {"outside a ring", 40, 40, {0, 0, 40, 40}, {0, 0}, 7, Ring},
      {"up to a diagonal", 30, 30, {0, 0, 30, 30}, {0, 5}, 7, Diagonal},
      {"a winding corridor", 100, 100, {0, 0, 100, 100}, {0, 0}, 7, Winding},
      {"a winding corridor, from its middle",
       100,
       100,
       {0, 0, 100, 100},
       {49, 50},
       7,
       Winding},
      {"a clip cutting a ring", 40, 40, {10, 22, 30, 18}, {20, 30}, 7, Ring},
  };
  for (const FillCase& c : cases) {
    Grid grid(c.width, c.height, c.clip);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        grid.bytes[static_cast<std::size_t>(y * c.width + x)] = c.pixel(x, y);
      }
    }
    const Points wanted = Reached(grid, c.clip, c.start);
    Grid expected = grid;
    for (const auto& [x, y] : wanted) {
      expected.bytes[static_cast<std::size_t>(y * c.width + x)] = c.colour;
    }
    const Area filled = FloodFill(grid.surface, c.start, c.colour);
    EXPECT_EQ(grid.bytes, expected.bytes) << c.name;
    int left = c.width, top = c.height, right = -1, bottom = -1;
    for (const auto& [x, y] : wanted) {
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
    EXPECT_EQ(filled, (Area{left, top, right - left + 1, bottom - top + 1}))
        << c.name;
  }
}

TEST(FillTest, AFillOfItsOwnColourOrOffTheClipChangesNothing) {
  Grid grid(10, 10, {0, 2, 10, 8}, 3);
  EXPECT_TRUE(FloodFill(grid.surface, {5, 5}, 3).empty());
  EXPECT_TRUE(FloodFill(grid.surface, {5, 1}, 7).empty());
  EXPECT_TRUE(FloodFill(grid.surface, {-1, 5}, 7).empty());
  EXPECT_TRUE(FloodFill(grid.surface, {5, 10}, 7).empty());
  EXPECT_EQ(grid.bytes, std::vector<std::uint8_t>(100, 3));
  // From inside, rows 0 and 1 stay as they were.
  FloodFill(grid.surface, {0, 9}, 7);
  EXPECT_EQ(grid.PointsOf(3).size(), 20u);
}

TEST(FillTest, BlocksCopiedArePastedElsewhereAndClipped) {
  Grid grid(8, 8, {0, 1, 8, 7});
  for (std::size_t i = 0; i < grid.bytes.size(); ++i) {
    grid.bytes[i] = static_cast<std::uint8_t>(i);
  }
  // The part in row 0 is not drawable, so not taken.
  const Block block = CopyBlock(grid.surface, {2, 0, 3, 3});
  EXPECT_EQ(block.width, 3);
  EXPECT_EQ(block.height, 2);
  EXPECT_EQ(block.bytes, (std::vector<std::uint8_t>{10, 11, 12, 18, 19, 20}));

  Grid target(8, 8, {0, 1, 8, 7});
  EXPECT_EQ(PasteBlock(target.surface, block, {6, 0}), (Area{6, 1, 2, 1}));
  std::vector<std::uint8_t> expected(64, 0);
  expected[14] = 18;
  expected[15] = 19;
  EXPECT_EQ(target.bytes, expected);
  EXPECT_TRUE(PasteBlock(target.surface, block, {8, 3}).empty());
  EXPECT_TRUE(CopyBlock(grid.surface, {9, 9, 2, 2}).bytes.empty());
}

}  // namespace
}  // namespace crcsmth
