/*
 * Checks the functions that build lines, rectangles and ellipses, the two that constrain a dragged
 * corner, and the painting of shapes on a grid. Shapes arrive as row spans, which PointsOf turns
 * into a set of pixels to compare with points listed by hand or found here by a slower rule. A set
 * hides the order of spans and any pixel given twice, so one-pixel lines are also compared span by
 * span. Only the painting test draws; it reads the result back from a Grid by colour.
 */
#include "drawing/shapes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drawing/surface_grid.h"

namespace crcsmth {
namespace {

using Points = std::set<std::pair<int, int>>;

// A pen x pen square at each of `centres`, from x - pen / 2, y - pen / 2.
Points Squares(const std::vector<std::pair<int, int>>& centres, int pen) {
  Points points;
  for (const auto& [x, y] : centres) {
    for (int dy = 0; dy < pen; ++dy) {
      for (int dx = 0; dx < pen; ++dx) {
        // Integer division puts the extra column and row of an even pen to the left and above: at
        // 10, a pen of 2 covers 9 to 10, a pen of 3 covers 9 to 11 and a pen of 4 covers 8 to 11.
        // Overlapping squares merge in the set.
        points.insert({x - pen / 2 + dx, y - pen / 2 + dy});
      }
    }
  }
  return points;
}

struct LineCase {
  std::string name;
  Point from, to;
  int pen;
  std::vector<std::pair<int, int>> points;  // Bresenham's, worked by hand
};

TEST(ShapesTest, LinesFollowBresenhamWithASquarePen) {
  // Rows list pen centres, which Squares widens to pixels. The level line with pen 3 has centres 0
  // to 2, so it must cover x from -1 to 3 and y from -1 to 1, 15 pixels. The backwards row expects
  // the same points as the forwards one.
  const LineCase cases[] = {
      {"a dot", {7, 3}, {7, 3}, 1, {{7, 3}}},
      {"level", {2, 5}, {6, 5}, 1, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
      {"upright, upwards", {1, 4}, {1, 1}, 1, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {"diagonal", {0, 0}, {3, 3}, 1, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"shallow",
       {0, 0},
       {5, 2},
       1,
       {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {"shallow, backwards",
       {5, 2},
       {0, 0},
       1,
       {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {"steep", {0, 0}, {1, 3}, 1, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {"a dot, pen 2", {10, 10}, {10, 10}, 2, {{10, 10}}},
      {"a dot, pen 3", {10, 10}, {10, 10}, 3, {{10, 10}}},
      {"a dot, pen 4", {10, 10}, {10, 10}, 4, {{10, 10}}},
      {"level, pen 3", {0, 0}, {2, 0}, 3, {{0, 0}, {1, 0}, {2, 0}}},
      {"diagonal, pen 2", {5, 5}, {3, 7}, 2, {{5, 5}, {4, 6}, {3, 7}}},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(PointsOf(LineShape(c.from, c.to, c.pen)),
              Squares(c.points, c.pen))
        << c.name;
  }
}

// Spans follow the line's direction, so the call that starts at {5, 2} lists row 2 first, yet
// within each span left stays below right.
TEST(ShapesTest, AOnePixelPenLineIsOneSpanARow) {
  EXPECT_EQ(LineShape({0, 0}, {5, 2}, 1),
            (Shape{{0, 0, 1}, {1, 2, 3}, {2, 4, 5}}));
  EXPECT_EQ(LineShape({5, 2}, {0, 0}, 1),
            (Shape{{2, 4, 5}, {1, 2, 3}, {0, 0, 1}}));
}

// The points are the expected pixels themselves, not centres to be widened as in LineCase.
struct RectangleCase {
  std::string name;
  Point a, b;
  bool filled;
  Points points;
};

TEST(ShapesTest, RectanglesAreTheirOutlineOrAllOfThem) {
  // Corners may come in any order: the 3 x 4 row gives the bottom right one first. Its outline
  // holds 10 of the 12 pixels, without {2, 2} and {2, 3}. A rectangle one pixel wide or high is
  // all outline.
  const RectangleCase cases[] = {
      {"one pixel", {4, 4}, {4, 4}, false, {{4, 4}}},
      {"one pixel, filled", {4, 4}, {4, 4}, true, {{4, 4}}},
      {"one wide", {2, 3}, {2, 0}, false, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
      {"one high", {0, 1}, {2, 1}, false, {{0, 1}, {1, 1}, {2, 1}}},
      {"3 x 4",
       {3, 4},
       {1, 1},
       false,
       {{1, 1},
        {2, 1},
        {3, 1},
        {1, 2},
        {3, 2},
        {1, 3},
        {3, 3},
        {1, 4},
        {2, 4},
        {3, 4}}},
      {"3 x 3, filled",
       {0, 0},
       {2, 2},
       true,
       {{0, 0},
        {1, 0},
        {2, 0},
        {0, 1},
        {1, 1},
        {2, 1},
        {0, 2},
        {1, 2},
        {2, 2}}},
  };
  for (const RectangleCase& c : cases) {
    EXPECT_EQ(PointsOf(RectangleShape(c.a, c.b, c.filled)), c.points) << c.name;
  }
}

// The ellipse's rule as the header states it, pixel by pixel.
bool InEllipse(Area box, int x, int y) {
  // The products need 64 bits: for the 500 x 300 box, w * w * h * h is 22,500,000,000.
  const std::int64_t w = box.width;
  const std::int64_t h = box.height;
  // Twice the distance from the box's middle to the pixel's centre, so that halves stay whole
  // numbers. In a box 5 wide that starts at 0, x = 0 gives -4 and x = 2 gives 0.
  const std::int64_t ex = 2 * (x - box.left) + 1 - w;
  const std::int64_t ey = 2 * (y - box.top) + 1 - h;
  // A centre exactly on the curve counts as inside. In a 5 x 5 box the limit is 625: {0, 0} gives
  // 400 + 400 and is out, {1, 0} gives 100 + 400 and is in.
  return ex * ex * h * h + ey * ey * w * w <= w * w * h * h;
}

Points EllipseByRule(Area box, bool filled) {
  Points points;
  for (int y = box.top; y < box.top + box.height; ++y) {
    for (int x = box.left; x < box.left + box.width; ++x) {
      if (!InEllipse(box, x, y)) continue;
      // Only the four side neighbours decide, not the diagonal ones. Those beyond the box need no
      // check of their own: in a width of 5, x = -1 gives ex = -6, and 36 exceeds 25.
      const bool edge = !InEllipse(box, x - 1, y) ||
                        !InEllipse(box, x + 1, y) ||
                        !InEllipse(box, x, y - 1) || !InEllipse(box, x, y + 1);
      if (filled || edge) points.insert({x, y});
    }
  }
  return points;
}

TEST(ShapesTest, EllipsesHoldThePixelsWhoseCentresLieInside) {
  const Area boxes[] = {
      {5, 5, 1, 1},      {0, 0, 1, 5},          {0, 0, 5, 1},
      {3, 2, 2, 2},      {0, 0, 3, 3},          {0, 0, 4, 4},
      {1, 1, 7, 5},      {0, 0, 10, 3},         {-4, 7, 31, 17},
      {0, 20, 320, 180}, {-100, -60, 500, 300}, {200, 150, 161, 101},
  };
  for (const Area& box : boxes) {
    const Point a{box.left, box.top};
    // Corners are inclusive, hence the - 1. The call below passes them bottom right first, so the
    // function has to cope with that order.
    const Point b{box.left + box.width - 1, box.top + box.height - 1};
    for (const bool filled : {false, true}) {
      EXPECT_EQ(PointsOf(EllipseShape(b, a, filled)),
                EllipseByRule(box, filled))
          << box.width << " x " << box.height << (filled ? ", filled" : "");
    }
  }
}

TEST(ShapesTest, ASmallCircleIsRound) {
  // 5 x 5: the corners and their neighbours on the edge stay out.
  EXPECT_EQ(PointsOf(EllipseShape({0, 0}, {4, 4}, true)),
            (Points{{1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1},
                    {4, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {0, 3},
                    {1, 3}, {2, 3}, {3, 3}, {4, 3}, {1, 4}, {2, 4}, {3, 4}}));
  EXPECT_EQ(PointsOf(EllipseShape({0, 0}, {4, 4}, false)), (Points{{1, 0},
                                                                   {2, 0},
                                                                   {3, 0},
                                                                   {0, 1},
                                                                   {4, 1},
                                                                   {0, 2},
                                                                   {4, 2},
                                                                   {0, 3},
                                                                   {4, 3},
                                                                   {1, 4},
                                                                   {2, 4},
                                                                   {3, 4}}));
}

struct ConstrainCase {
  std::string name;
  Point from, to, square, snapped;
};

TEST(ShapesTest, ConstrainedCornersMakeSquaresAndLinesAt45Degrees) {
  // The longer offset sets the square's side and the signs keep its direction: from {10, 10},
  // offsets of 6 and 2 give {16, 16}. The line's end goes level, upright or diagonal, so the same
  // offsets end level at {16, 10}, while 5 and -4 end at {5, -5}.
  const ConstrainCase cases[] = {
      {"wide, down right", {10, 10}, {16, 12}, {16, 16}, {16, 10}},
      {"tall, up left", {10, 10}, {8, 3}, {3, 3}, {10, 3}},
      {"near diagonal", {0, 0}, {5, -4}, {5, -5}, {5, -5}},
      {"the same point", {4, 4}, {4, 4}, {4, 4}, {4, 4}},
  };
  for (const ConstrainCase& c : cases) {
    EXPECT_EQ(SquareCorner(c.from, c.to), c.square) << c.name;
    EXPECT_EQ(SnappedLineEnd(c.from, c.to), c.snapped) << c.name;
  }
}

TEST(ShapesTest, PaintingClipsToTheDrawableArea) {
  // Rows 0 and 1 of a 6 x 6 grid are not drawable.
  Grid grid(6, 6, {0, 2, 6, 4});
  const Area painted =
      PaintShape(grid.surface, LineShape({-3, -3}, {8, 8}, 1), 9);
  EXPECT_EQ(grid.PointsOf(9), (Points{{2, 2}, {3, 3}, {4, 4}, {5, 5}}));
  // The area is what was painted, not the line's full extent: left 2, top 2, 4 wide, 4 high.
  EXPECT_EQ(painted, (Area{2, 2, 4, 4}));

  Grid off(6, 6);
  EXPECT_TRUE(
      PaintShape(off.surface, RectangleShape({7, 0}, {9, 9}, true), 9).empty());
  EXPECT_EQ(off.PointsOf(9), Points{});
  // An ellipse larger than the grid paints only the part on it.
  PaintShape(off.surface, EllipseShape({-20, -20}, {25, 25}, true), 9);
  // All 6 * 6 pixels. The check above showed that the grid held no 9 before this call.
  EXPECT_EQ(off.PointsOf(9).size(), 36u);
}

}  // namespace
}  // namespace crcsmth
