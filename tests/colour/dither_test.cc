// Dithering over a decoded picture: colours the game has stay as they are,
// and a gradient keeps its average colour where plain matching cannot.
#include "colour/dither.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "colour/palette_match.h"
#include "png/png_image.h"

namespace crcsmth {
namespace {

constexpr std::size_t kPixels = 64000;
constexpr std::size_t kTrackPixels = 57600;

// An opaque RGB picture of `colour_at(i)` for each pixel i.
template <typename ColourAt>
PngPicture RgbPicture(ColourAt colour_at) {
  PngPicture picture;
  picture.opaque = true;
  for (std::size_t i = 0; i < kPixels; ++i) {
    picture.colours.push_back(colour_at(i));
  }
  return picture;
}

struct Dithered {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kTrackPixels);
  std::vector<PixelChange> changes =
      std::vector<PixelChange>(kTrackPixels, PixelChange::kNone);
  ChangeCounts counts;
};

Dithered Dither(const PngPicture& picture) {
  Dithered dithered;
  dithered.counts = DitherColours(picture, dithered.pixels, dithered.changes);
  return dithered;
}

// A picture in the game's colours comes out as those very colours: its
// pixels neither take nor pass on error.
TEST(DitherTest, GameColoursStayAsTheyAre) {
  std::mt19937 random(5);
  std::vector<std::uint8_t> indices(kPixels);
  for (auto& index : indices) index = static_cast<std::uint8_t>(random());
  const PngPicture picture =
      RgbPicture([&](std::size_t i) { return PreviewColour(indices[i]); });
  const Dithered dithered = Dither(picture);
  for (std::size_t i = 0; i < kTrackPixels; ++i) {
    ASSERT_EQ(PreviewColour(dithered.pixels[i]),
              PreviewColour(indices[6400 + i]))
        << i;
  }
  EXPECT_EQ(dithered.counts.changed, 0u);
  EXPECT_EQ(dithered.counts.noticeable, 0u);
}

// How far, on average over the columns, the mean light of each column of
// the track rows is from the drawing's, for a horizontal gradient between
// two colours the game does not have.
double ColumnError(const std::vector<std::uint8_t>& pixels,
                   const PngPicture& drawing) {
  const auto light = [](Rgba colour, std::size_t c) {
    return LinearOf(c == 0 ? colour.red : c == 1 ? colour.green : colour.blue);
  };
  double total = 0;
  for (std::size_t x = 0; x < 320; ++x) {
    for (std::size_t c = 0; c < 3; ++c) {
      double got = 0;
      for (std::size_t y = 0; y < 180; ++y) {
        got += light(PreviewColour(pixels[y * 320 + x]), c);
      }
      total += std::abs(got / 180 - light(drawing.colours[6400 + x], c));
    }
  }
  return total / (320 * 3);
}

TEST(DitherTest, GradientKeepsItsAverageColour) {
  // From a dull green to a pale yellow green, neither in the palette.
  const PngPicture picture = RgbPicture([](std::size_t i) {
    const double t = static_cast<double>(i % 320) / 319;
    return Rgba{static_cast<std::uint8_t>(40 + 150 * t),
                static_cast<std::uint8_t>(110 + 110 * t),
                static_cast<std::uint8_t>(30 + 20 * t), 255};
  });
  PaletteMatcher matcher;
  std::vector<std::uint8_t> plain(kTrackPixels);
  for (std::size_t i = 0; i < kTrackPixels; ++i) {
    plain[i] = matcher.MatchColour(picture.colours[6400 + i]).entry;
  }
  const Dithered dithered = Dither(picture);
  const double plain_error = ColumnError(plain, picture);
  const double dithered_error = ColumnError(dithered.pixels, picture);
  EXPECT_LT(dithered_error, 0.025);
  EXPECT_GT(plain_error, 5 * dithered_error);
  // The counts are those of the changes marked.
  std::size_t marked = 0;
  std::size_t noticeable = 0;
  for (const PixelChange change : dithered.changes) {
    if (change != PixelChange::kNone) ++marked;
    if (IsNoticeable(change)) ++noticeable;
  }
  EXPECT_EQ(dithered.counts.changed, marked);
  EXPECT_EQ(dithered.counts.noticeable, noticeable);
}

}  // namespace
}  // namespace crcsmth
