#include "colour/nearest_search.h"

#include <algorithm>
#include <cmath>

namespace crcsmth {
namespace {

// The grid: from kLow on, kCoarsest cells of kCoarsestSize along each axis,
// each cut in two along every axis at each of the finer levels. Every sRGB
// colour lies well inside.
constexpr std::array<double, 3> kLow = {-4, -128, -128};
constexpr double kCoarsestSize = 64;
constexpr std::array<std::size_t, 3> kCoarsest = {2, 4, 4};
constexpr std::size_t kLevels = 4;
constexpr std::size_t kFinest = kLevels - 1;
constexpr double kFinestSize = kCoarsestSize / (1 << kFinest);
// The distance from a finest cell's centre to its corners.
const double kFinestRadius = kFinestSize * std::sqrt(3.0) / 2;

// Rounding leaves all these distances a hair off, their squares too; this
// much room keeps a point that might tie from being left out.
double WithRoom(double distance) { return distance * (1 + 1e-8) + 1e-8; }

std::size_t CellsAlong(std::size_t axis, std::size_t level) {
  return kCoarsest[axis] << level;
}

double Square(double x) { return x * x; }

// The squared distance that lies `margin` beyond the squared distance
// `squared`, with room for rounding.
double BeyondBy(double squared, double margin) {
  return WithRoom(margin == 0 ? squared : Square(std::sqrt(squared) + margin));
}

// Which of `from` can be the nearest to a colour of the cube from `low`,
// `size` along each axis, or within `margin` as near. Every colour of it is
// as near to some point as that point's farthest corner of it; a point
// whose nearest spot of the cube lies further than that, and the margin,
// is never within the margin of the nearest to anything there.
template <typename Take>
void KeepThoseThatCanBeNearest(const std::vector<NearestSearch::Point>& points,
                               const std::vector<std::uint8_t>& from,
                               const std::array<double, 3>& low, double size,
                               double margin, Take take) {
  std::array<double, 256> nearest_spot;
  double bound = INFINITY;
  const double high[3] = {low[0] + size, low[1] + size, low[2] + size};
  for (std::size_t i = 0; i < from.size(); ++i) {
    const Lab& at = points[from[i]].lab;
    const double point[3] = {at.l, at.a, at.b};
    double near = 0;
    double far = 0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      const double below = low[axis] - point[axis];   // > 0 below the cube
      const double above = point[axis] - high[axis];  // > 0 above it
      const double outside = below > 0 ? below : above > 0 ? above : 0;
      // To the farther of the cube's two faces along this axis.
      const double farthest = below > above ? -above : -below;
      near += outside * outside;
      far += farthest * farthest;
    }
    nearest_spot[i] = near;
    if (far < bound) bound = far;
  }
  const double limit = BeyondBy(bound, margin);
  for (std::size_t i = 0; i < from.size(); ++i) {
    if (nearest_spot[i] <= limit) take(from[i]);
  }
}

}  // namespace

NearestSearch::NearestSearch(std::vector<Point> points, KnownCells known,
                             double margin)
    : points_(std::move(points)),
      known_(known),
      margin_(margin),
      levels_(kLevels) {
  for (std::size_t i = 0; i < points_.size(); ++i) {
    all_.push_back({static_cast<std::uint8_t>(i), 0});
  }
  // Lists that do not fit the grid, or the points listed, are not used.
  if (known_.counts.size() != CellCount() ||
      known_.starts.size() != CellCount() ||
      known_.starts.back() + known_.counts.back() != known_.points.size()) {
    known_ = {};
  }
}

std::size_t NearestSearch::CellCount() {
  return CellsAlong(0, kFinest) * CellsAlong(1, kFinest) *
         CellsAlong(2, kFinest);
}

namespace {

// The steps along each axis of the finest cell that holds `lab`, if one
// does.
std::optional<std::array<std::size_t, 3>> StepsAt(const Lab& lab) {
  constexpr double kScale = 1 / kFinestSize;
  const double l = (lab.l - kLow[0]) * kScale;
  const double a = (lab.a - kLow[1]) * kScale;
  const double b = (lab.b - kLow[2]) * kScale;
  if (!(l >= 0 && a >= 0 && b >= 0 &&
        l < static_cast<double>(CellsAlong(0, kFinest)) &&
        a < static_cast<double>(CellsAlong(1, kFinest)) &&
        b < static_cast<double>(CellsAlong(2, kFinest)))) {
    return std::nullopt;
  }
  // Inside, each step fits in 32 bits, which converts faster.
  return std::array<std::size_t, 3>{
      static_cast<std::size_t>(static_cast<std::int32_t>(l)),
      static_cast<std::size_t>(static_cast<std::int32_t>(a)),
      static_cast<std::size_t>(static_cast<std::int32_t>(b))};
}

std::size_t FinestCellOf(const std::array<std::size_t, 3>& steps) {
  return (steps[0] * CellsAlong(1, kFinest) + steps[1]) *
             CellsAlong(2, kFinest) +
         steps[2];
}

}  // namespace

std::optional<std::size_t> NearestSearch::CellOf(const Lab& lab) {
  const std::optional<std::array<std::size_t, 3>> steps = StepsAt(lab);
  if (!steps) return std::nullopt;
  return FinestCellOf(*steps);
}

namespace {

// The steps along each axis of finest cell `cell`.
std::array<std::size_t, 3> StepsOf(std::size_t cell) {
  const std::size_t b = cell % CellsAlong(2, kFinest);
  cell /= CellsAlong(2, kFinest);
  return {cell / CellsAlong(1, kFinest), cell % CellsAlong(1, kFinest), b};
}

}  // namespace

const NearestSearch::Cell& NearestSearch::CellAt(
    std::size_t level, const std::array<std::size_t, 3>& steps) const {
  const std::size_t shift = kFinest - level;
  const std::size_t index =
      ((steps[0] >> shift) * CellsAlong(1, level) + (steps[1] >> shift)) *
          CellsAlong(2, level) +
      (steps[2] >> shift);
  // A level's cells are made when first needed: with cells known in
  // advance, mostly never.
  std::vector<Cell>& cells = levels_[level];
  if (cells.empty()) {
    cells.resize(CellsAlong(0, level) * CellsAlong(1, level) *
                 CellsAlong(2, level));
  }
  Cell& cell = cells[index];
  if (cell.known) return cell;
  std::array<double, 3> low;
  const double size = kCoarsestSize / static_cast<double>(1 << level);
  for (std::size_t axis = 0; axis < 3; ++axis) {
    low[axis] = kLow[axis] + size * static_cast<double>(steps[axis] >> shift);
  }
  const std::vector<Candidate>& parent =
      level == 0 ? all_ : CellAt(level - 1, steps).candidates;
  std::vector<std::uint8_t> from;
  from.reserve(parent.size());
  for (const Candidate& candidate : parent) from.push_back(candidate.point);
  const double centre[3] = {low[0] + size / 2, low[1] + size / 2,
                            low[2] + size / 2};
  cell.candidates.reserve(from.size());
  KeepThoseThatCanBeNearest(
      points_, from, low, size, margin_, [&](std::uint8_t point) {
        const Lab& at = points_[point].lab;
        const double dl = at.l - centre[0];
        const double da = at.a - centre[1];
        const double db = at.b - centre[2];
        cell.candidates.push_back(
            {point, std::sqrt(dl * dl + da * da + db * db)});
      });
  std::sort(
      cell.candidates.begin(), cell.candidates.end(),
      [](const Candidate& a, const Candidate& b) { return a.reach < b.reach; });
  cell.known = true;
  return cell;
}

std::vector<std::uint8_t> NearestSearch::CandidatesOf(std::size_t cell) const {
  // A point that can be the nearest somewhere in the cell can be somewhere
  // in one of its parts, so the parts' lists together are the cell's.
  constexpr std::size_t kParts = 8;
  const std::array<std::size_t, 3> steps = StepsOf(cell);
  std::vector<std::uint8_t> from;
  for (const Candidate& candidate : CellAt(kFinest, steps).candidates) {
    from.push_back(candidate.point);
  }
  std::array<bool, 256> kept{};
  constexpr double kPartSize = kFinestSize / kParts;
  for (std::size_t l = 0; l < kParts; ++l) {
    for (std::size_t a = 0; a < kParts; ++a) {
      for (std::size_t b = 0; b < kParts; ++b) {
        const std::size_t part[3] = {l, a, b};
        std::array<double, 3> low;
        for (std::size_t axis = 0; axis < 3; ++axis) {
          low[axis] = kLow[axis] +
                      kFinestSize * static_cast<double>(steps[axis]) +
                      kPartSize * static_cast<double>(part[axis]);
        }
        KeepThoseThatCanBeNearest(
            points_, from, low, kPartSize, margin_,
            [&](std::uint8_t point) { kept[point] = true; });
      }
    }
  }
  std::vector<std::uint8_t> candidates;
  for (std::size_t point = 0; point < points_.size(); ++point) {
    if (kept[point]) candidates.push_back(static_cast<std::uint8_t>(point));
  }
  return candidates;
}

namespace {

// The nearest of the points met so far, the lowest entry on a tie, and the
// squared distance of the next nearest.
struct Closest {
  std::size_t best = 0;
  double best_distance = INFINITY;
  double next_distance = INFINITY;

  // Whether `point`, index `index`, was the nearest so far.
  bool Meet(const NearestSearch::Point& point, std::size_t index,
            const std::vector<NearestSearch::Point>& points, double distance) {
    if (distance < best_distance ||
        (distance == best_distance && point.entry < points[best].entry)) {
      next_distance = best_distance;
      best_distance = distance;
      best = index;
      return true;
    }
    if (distance < next_distance) next_distance = distance;
    return false;
  }
};

}  // namespace

NearestSearch::Found NearestSearch::Nearest(const Lab& lab) const {
  const std::optional<std::array<std::size_t, 3>> steps = StepsAt(lab);
  const auto found = [&](const Closest& nearest) {
    const bool clear =
        margin_ == 0 || nearest.next_distance >
                            Square(std::sqrt(nearest.best_distance) + margin_);
    return Found{&points_[nearest.best], nearest.best_distance, clear};
  };
  Closest nearest;
  if (steps && !known_.starts.empty()) {
    const std::size_t cell = FinestCellOf(*steps);
    if (const std::uint8_t count = known_.counts[cell]; count > 0) {
      const std::uint8_t* listed = known_.points.data() + known_.starts[cell];
      for (std::size_t i = 0; i < count; ++i) {
        const Point& point = points_[listed[i]];
        nearest.Meet(point, listed[i], points_,
                     SquaredDistance(lab, point.lab));
      }
      return found(nearest);
    }
  }
  const std::vector<Candidate>& candidates =
      steps ? CellAt(kFinest, *steps).candidates : all_;
  double stop = INFINITY;  // the best distance and the margin, with room
  for (const Candidate& candidate : candidates) {
    // The colour lies within kFinestRadius of the cell's centre, so a point
    // that much further from the centre than the best distance and the
    // margin, or more, cannot matter. (Off the grid every reach is 0.)
    const double beyond = candidate.reach - kFinestRadius;
    if (beyond > 0 && beyond * beyond > stop) break;
    const Point& point = points_[candidate.point];
    if (nearest.Meet(point, candidate.point, points_,
                     SquaredDistance(lab, point.lab))) {
      stop = BeyondBy(nearest.best_distance, margin_);
    }
  }
  return found(nearest);
}

}  // namespace crcsmth
