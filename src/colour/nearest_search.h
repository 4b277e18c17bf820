#ifndef CRCSMTH_COLOUR_NEAREST_SEARCH_H_
#define CRCSMTH_COLOUR_NEAREST_SEARCH_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "colour/cielab.h"

namespace crcsmth {

// Finds, among a few hundred points of CIELAB, the nearest to a colour: the
// same point as trying them all, with a look at a handful. Space is cut
// into a grid of cells, each cut in eight, four times over; a cell learns,
// the first time a colour falls in it, which points can be the nearest to
// anything inside it, choosing from those of the cell it was cut from.
// Finest cells may also be given worked out in advance, as a fixed palette
// allows: learning a cell costs as much as a few hundred searches.
class NearestSearch {
 public:
  struct Point {
    Lab lab;
    std::uint8_t entry;
  };

  // The points that may be nearest within each finest cell, in the order
  // of CellOf: `counts[cell]` of them, listed cell after cell in `points`
  // as indices into the search's points, each cell's list from
  // `starts[cell]` on. A count of 0 leaves the cell to be learnt.
  struct KnownCells {
    std::span<const std::uint8_t> counts;
    std::span<const std::uint8_t> points;
    std::span<const std::uint32_t> starts;
  };

  // REQUIRES: the points hold distinct colours, and fewer than 256; each of
  // `known`'s lists holds every point that can be the nearest to a colour
  // of its cell, or within `margin` as near (CandidatesOf gives such lists
  // for the same margin), and its starts are the sums of the counts before
  // each cell. `margin`: how much farther than the nearest a point may lie
  // and still be told of (see Nearest).
  explicit NearestSearch(std::vector<Point> points, KnownCells known = {},
                         double margin = 0);

  // How many finest cells there are, and which of them holds `lab`, if one
  // does.
  static std::size_t CellCount();
  static std::optional<std::size_t> CellOf(const Lab& lab);

  // The points, lowest index first, that can be the nearest to a colour of
  // finest cell `cell`, or within the margin as near: a shorter list than
  // learning the cell gives, worked out over a grid of smaller cells inside
  // it.
  std::vector<std::uint8_t> CandidatesOf(std::size_t cell) const;

  struct Found {
    const Point* point;
    double squared_distance;
    // No other point lies within the margin as near (so a colour within
    // half the margin of the one asked has the same nearest point): always
    // where the margin is 0.
    bool clear;
  };

  // The point nearest to `lab`, the lowest entry on a tie, with its squared
  // distance.
  Found Nearest(const Lab& lab) const;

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
  KnownCells known_;
  double margin_;
  std::vector<Candidate> all_;  // every point, where a colour is off the grid
  mutable std::vector<std::vector<Cell>> levels_;  // coarsest first
};

}  // namespace crcsmth

#endif  // CRCSMTH_COLOUR_NEAREST_SEARCH_H_
