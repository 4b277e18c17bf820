#include "drawing/fill.h"

#include <algorithm>
#include <vector>

namespace crcsmth {
namespace {

// A row of pixels still to look at: columns `left` to `right` of row `y`,
// below or above the row that found it.
struct Seed {
  int y;
  int left;
  int right;
};

class Filler {
 public:
  Filler(Surface& surface, std::uint8_t target, std::uint8_t colour)
      : surface_(surface), target_(target), colour_(colour) {}

  Area Fill(Point start) {
    seeds_.push_back({start.y, start.x, start.x});
    while (!seeds_.empty()) {
      const Seed seed = seeds_.back();
      seeds_.pop_back();
      FillRow(seed);
    }
    return filled_;
  }

 private:
  bool Fillable(int x, int y) const {
    return surface_.Drawable({x, y}) &&
           surface_.bytes[surface_.OffsetOf({x, y})] == target_;
  }

  // Fills every run of target pixels in the seed's row that touches its
  // columns, each run stretched as far left and right as it goes, and
  // seeds the rows above and below it.
  void FillRow(const Seed& seed) {
    int x = seed.left;
    while (x <= seed.right) {
      if (!Fillable(x, seed.y)) {
        ++x;
        continue;
      }
      int left = x;
      while (Fillable(left - 1, seed.y)) --left;
      int right = x;
      while (Fillable(right + 1, seed.y)) ++right;
      const auto first =
          surface_.bytes.begin() +
          static_cast<std::ptrdiff_t>(surface_.OffsetOf({left, seed.y}));
      std::fill_n(first, right - left + 1, colour_);
      filled_ = Bounds(filled_, {left, seed.y, right - left + 1, 1});
      seeds_.push_back({seed.y - 1, left, right});
      seeds_.push_back({seed.y + 1, left, right});
      x = right + 2;
    }
  }

  Surface& surface_;
  std::uint8_t target_;
  std::uint8_t colour_;
  std::vector<Seed> seeds_;
  Area filled_;
};

}  // namespace

Area FloodFill(Surface& surface, Point start, std::uint8_t colour) {
  if (!surface.Drawable(start)) return {};
  const std::uint8_t target = surface.bytes[surface.OffsetOf(start)];
  if (target == colour) return {};
  return Filler(surface, target, colour).Fill(start);
}

}  // namespace crcsmth
