#ifndef CRCSMTH_TRKPNG_NEAREST_SEARCH_H_
#define CRCSMTH_TRKPNG_NEAREST_SEARCH_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "trkpng/palette_match.h"

namespace crcsmth {

// Finds, among a few hundred points of CIELAB, the nearest to a colour: the
// same point as trying them all, with a look at a handful. Space is cut
// into a grid of cells, each cut in eight, four times over; a cell learns,
// the first time a colour falls in it, which points can be the nearest to
// anything inside it, choosing from those of the cell it was cut from.
class NearestSearch {
 public:
  struct Point {
    Lab lab;
    std::uint8_t entry;
  };

  // REQUIRES: the points hold distinct colours, and fewer than 256.
  explicit NearestSearch(std::vector<Point> points);

  // The point nearest to `lab`, the lowest entry on a tie; sets
  // `squared_distance` to its squared distance.
  const Point& Nearest(const Lab& lab, double& squared_distance) const;

 private:
  struct Candidate {
    std::uint8_t point;  // index into points_
    double reach;        // its distance from the cell's centre
  };
  struct Cell {
    bool known = false;
    std::vector<Candidate> candidates;  // by reach
  };

  // The cell of `level` that holds the finest cell `steps`, with its
  // candidates known.
  const Cell& CellAt(std::size_t level,
                     const std::array<std::size_t, 3>& steps) const;

  std::vector<Point> points_;
  std::vector<Candidate> all_;  // every point, where a colour is off the grid
  mutable std::vector<std::vector<Cell>> levels_;  // coarsest first
};

}  // namespace crcsmth

#endif  // CRCSMTH_TRKPNG_NEAREST_SEARCH_H_
