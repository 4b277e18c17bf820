// The nearest-colour search gives what trying every entry gives.
#include "colour/palette_match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "colour/formula_match.h"

namespace crcsmth {
namespace {

// The entry nearest to `lab`, trying all 256 in order: the lowest wins a tie.
std::uint8_t TryingEveryEntry(const PaletteMatcher& matcher, const Lab& lab) {
  std::uint8_t best = 0;
  double best_distance = SquaredDistance(lab, matcher.palette()[0]);
  for (std::size_t i = 1; i < 256; ++i) {
    const double distance = SquaredDistance(lab, matcher.palette()[i]);
    if (distance < best_distance) {
      best_distance = distance;
      best = static_cast<std::uint8_t>(i);
    }
  }
  return best;
}

TEST(PaletteMatcherTest, NearestIsTheEntryThatTryingThemAllFinds) {
  const PaletteMatcher matcher;
  std::mt19937 random(1);
  for (int i = 0; i < 1000000; ++i) {
    const auto bits = static_cast<std::uint32_t>(random());
    const Lab lab = LabOf({static_cast<std::uint8_t>(bits),
                           static_cast<std::uint8_t>(bits >> 8),
                           static_cast<std::uint8_t>(bits >> 16), 255});
    ASSERT_EQ(matcher.Nearest(lab), TryingEveryEntry(matcher, lab)) << bits;
  }
}

// Colours of the palette itself tie with every entry of the same colour;
// dithering asks for colours between the 8-bit ones.
TEST(PaletteMatcherTest, TiesGoToTheLowestEntryAndAnyLightWorks) {
  const PaletteMatcher matcher;
  for (std::size_t i = 0; i < 256; ++i) {
    const Lab& lab = matcher.palette()[i];
    EXPECT_EQ(matcher.Nearest(lab), TryingEveryEntry(matcher, lab)) << i;
  }
  std::mt19937 random(2);
  std::uniform_real_distribution<double> light(0.0, 1.0);
  for (int i = 0; i < 200000; ++i) {
    const Lab lab = LabOfLinear(light(random), light(random), light(random));
    ASSERT_EQ(matcher.Nearest(lab), TryingEveryEntry(matcher, lab)) << i;
  }
}

// Colours beyond what sRGB reaches, on the search's grid and off it: cells
// that no built-in list covers are learnt on the way.
TEST(PaletteMatcherTest, ColoursBeyondSrgbFindTheirNearestToo) {
  const PaletteMatcher matcher;
  std::mt19937 random(3);
  std::uniform_real_distribution<double> lightness(-20.0, 140.0);
  std::uniform_real_distribution<double> hue(-150.0, 150.0);
  for (int i = 0; i < 200000; ++i) {
    const Lab lab{lightness(random), hue(random), hue(random)};
    ASSERT_EQ(matcher.Nearest(lab), TryingEveryEntry(matcher, lab)) << i;
  }
}

// For a million colours at random, the entry is the one the formula gives
// in higher precision: the tabled curve's answer where it is clear, the
// precise one's where another entry lies within its error.
TEST(PaletteMatcherTest, MatchIsTheFormulasNearestInHigherPrecision) {
  PaletteMatcher matcher;
  const testing::FormulaMatcher formula;
  std::mt19937 random(7);
  std::size_t differing = 0;
  for (int i = 0; i < 1000000; ++i) {
    const auto bits = static_cast<std::uint32_t>(random());
    const Rgba colour{static_cast<std::uint8_t>(bits),
                      static_cast<std::uint8_t>(bits >> 8),
                      static_cast<std::uint8_t>(bits >> 16), 255};
    if (matcher.MatchColour(colour).entry != formula.Nearest(colour)) {
      ++differing;
    }
  }
  EXPECT_EQ(differing, 0u);
}

// The curve that LabOfLinear looks up stays within the error that the
// matcher's margin counts on, and the precise one far within it; both
// against the platform's long double cube root.
TEST(CielabTest, CurvesStayWithinTheirBounds) {
  constexpr long double kEpsilon = 216.0L / 24389.0L;
  long double tabled = 0;
  long double precise = 0;
  constexpr int kSamples = 4000000;
  for (int i = 0; i <= kSamples; ++i) {
    const double t = 1.25 * i / kSamples;
    const long double exact =
        t > kEpsilon ? cbrtl(t) : (24389.0L / 27.0L * t + 16) / 116;
    tabled = std::max(tabled, fabsl(TabledLabCurve(t) - exact));
    precise = std::max(precise, fabsl(PreciseLabCurve(t) - exact));
  }
  EXPECT_LE(tabled, kCurveError);
  EXPECT_GT(tabled, kCurveError / 2);  // the bound is not loose
  EXPECT_LE(precise, 1e-15L);
  for (const double t : {2.0, 10.0, 1e6}) {
    EXPECT_LE(fabsl(PreciseLabCurve(t) - cbrtl(t)), 1e-15L * cbrtl(t)) << t;
  }
  for (unsigned v = 0; v < 256; ++v) {
    const long double c = v / 255.0L;
    const long double light =
        c <= 0.04045L ? c / 12.92L : powl((c + 0.055L) / 1.055L, 2.4L);
    EXPECT_LE(fabsl(LinearOf(static_cast<std::uint8_t>(v)) - light),
              1e-15L * light)
        << v;
  }
}

// The palette never changes, so its cells' lists are built in; they must be
// what the search works out from the palette today.
TEST(PaletteMatcherTest, BuiltInCellListsAreWhatTheSearchWorksOut) {
  const CellLists built_in = BuiltInDefaultCells();
  const CellLists worked_out = WorkOutDefaultCells();
  EXPECT_TRUE(built_in.counts == worked_out.counts &&
              built_in.points == worked_out.points)
      << "src/trkpng/default_cells.inc is out of date: write it anew with "
         "tools/write_default_cells";
}

TEST(PaletteMatcherTest, MatchTellsExactColoursFromNearOnes) {
  PaletteMatcher matcher;
  // Each asked twice: the second answer comes from what was learnt.
  for (int time = 0; time < 2; ++time) {
    EXPECT_EQ(matcher.MatchColour({252, 252, 84, 255}).entry, 14);
    EXPECT_TRUE(matcher.MatchColour({252, 252, 84, 255}).exact);
    EXPECT_EQ(matcher.MatchColour({255, 255, 255, 255}).entry, 15);
    const Match near = matcher.MatchColour({254, 1, 1, 255});
    EXPECT_EQ(near.entry, 40);
    EXPECT_FALSE(near.exact);
    EXPECT_EQ(near.squared_distance,
              SquaredDistance(LabOf({254, 1, 1, 255}), matcher.palette()[40]));
  }
}

}  // namespace
}  // namespace crcsmth
