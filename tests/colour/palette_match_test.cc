// The nearest-colour search gives what trying every entry gives.
#include "colour/palette_match.h"

#include <gtest/gtest.h>

#include <random>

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
