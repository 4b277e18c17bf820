// The colour cells worked out at build time say what the matcher says.
#include "colour/colour_cells.h"

#include <gtest/gtest.h>

#include <random>

#include "colour/colour_change.h"
#include "colour/palette_match.h"

namespace crcsmth {
namespace {

// What the cell of `colour` says of it holds: the entry every colour of the
// cell matches, the one it matches of a pair or a quad, and being far from
// every entry, and how far.
void ExpectCellHolds(PaletteMatcher& matcher, Rgba colour) {
  const std::size_t cell = ColourCellOf(colour);
  const Match match = matcher.MatchColour(colour);
  if (const int only = OnlyMatchOf(cell); only >= 0) {
    ASSERT_EQ(only, match.entry) << cell;
  }
  if (const int known = KnownMatchOf(colour); known >= 0) {
    ASSERT_EQ(known, match.entry) << cell;
  }
  if (FarFromEveryEntry(cell)) {
    ASSERT_FALSE(match.exact) << cell;
    ASSERT_GT(match.squared_distance, kNoticeableDistance * kNoticeableDistance)
        << cell;
    const PixelChange far = FarChangeOf(cell);
    if (far != PixelChange::kNone) {
      ASSERT_EQ(far, ChangeOfDistance(match.squared_distance)) << cell;
    }
  } else {
    ASSERT_EQ(FarChangeOf(cell), PixelChange::kNone) << cell;
  }
  if (!FarFromEveryEntry(cell) && OnlyMatchOf(cell) < 0) {
    // Pairs and quads are kept only where every colour lies far.
    ASSERT_LT(KnownMatchOf(colour), 0) << cell;
  }
}

TEST(ColourCellsTest, SayWhatTheMatcherSays) {
  if (!kHaveColourCells) GTEST_SKIP() << "this build carries no cells";
  PaletteMatcher matcher;
  // Each cell's lowest and highest colour, then a million at random.
  for (std::size_t cell = 0; cell < kColourCellCount; ++cell) {
    const Rgba lowest = LowestColourOf(cell);
    ASSERT_EQ(ColourCellOf(lowest), cell);
    const Rgba highest{static_cast<std::uint8_t>(lowest.red + 3),
                       static_cast<std::uint8_t>(lowest.green + 3),
                       static_cast<std::uint8_t>(lowest.blue + 3), 255};
    ASSERT_EQ(ColourCellOf(highest), cell);
    ExpectCellHolds(matcher, lowest);
    ExpectCellHolds(matcher, highest);
    if (HasFatalFailure()) return;
  }
  std::mt19937 random(4);
  for (int i = 0; i < 1000000; ++i) {
    const auto bits = static_cast<std::uint32_t>(random());
    ExpectCellHolds(matcher, {static_cast<std::uint8_t>(bits),
                              static_cast<std::uint8_t>(bits >> 8),
                              static_cast<std::uint8_t>(bits >> 16), 255});
    if (HasFatalFailure()) return;
  }
}

// Most cells are known, or a photo would gain nothing.
TEST(ColourCellsTest, KnowMostCells) {
  if (!kHaveColourCells) GTEST_SKIP() << "this build carries no cells";
  std::size_t known = 0;
  for (std::size_t cell = 0; cell < kColourCellCount; ++cell) {
    if (KnownMatchOf(LowestColourOf(cell)) >= 0) ++known;
  }
  EXPECT_GT(known, kColourCellCount * 9 / 10);
}

// Dithering rounds light to the 8-bit value whose light is nearest.
TEST(EightBitsOfLightTest, GivesTheValueOfNearestLight) {
  for (unsigned value = 0; value < 256; ++value) {
    ASSERT_EQ(EightBitsOfLight(LinearOf(static_cast<std::uint8_t>(value))),
              value);
  }
  std::mt19937 random(5);
  std::uniform_real_distribution<double> light(0.0, 1.0);
  for (int i = 0; i < 200000; ++i) {
    const double asked = i == 0 ? 0.0 : i == 1 ? 1.0 : light(random);
    unsigned nearest = 0;
    for (unsigned value = 1; value < 256; ++value) {
      const double off =
          std::abs(LinearOf(static_cast<std::uint8_t>(value)) - asked);
      if (off <
          std::abs(LinearOf(static_cast<std::uint8_t>(nearest)) - asked)) {
        nearest = value;
      }
    }
    ASSERT_EQ(EightBitsOfLight(asked), nearest) << asked;
  }
}

}  // namespace
}  // namespace crcsmth
