// Dithering over a decoded picture, of both kinds: colours the game has, or
// has within a just noticeable difference, stay as they are; a gradient
// keeps its average colour where plain matching cannot; the strength says
// how much of what a pixel misses is passed on; the pattern repeats.
#include "colour/dither.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

#include "bench_pictures.h"
#include "colour/palette_match.h"
#include "png/png_image.h"

namespace crcsmth {
namespace {

constexpr std::size_t kPixels = 64000;
constexpr std::size_t kTrackPixels = 57600;
constexpr DitherKind kKinds[] = {DitherKind::kFloydSteinberg,
                                 DitherKind::kOrdered};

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

Dithered Dither(const PngPicture& picture,
                DitherKind kind = DitherKind::kFloydSteinberg,
                int strength = 100) {
  Dithered dithered;
  dithered.counts = DitherColours(picture, {.kind = kind, .strength = strength},
                                  dithered.pixels, dithered.changes);
  return dithered;
}

// Each pixel's nearest entry, as a plain import gives it.
std::vector<std::uint8_t> Plain(const PngPicture& picture) {
  PaletteMatcher matcher;
  std::vector<std::uint8_t> plain(kTrackPixels);
  for (std::size_t i = 0; i < kTrackPixels; ++i) {
    plain[i] = matcher.MatchColour(picture.colours[6400 + i]).entry;
  }
  return plain;
}

// A gradient from a dull green to a pale yellow green, neither in the
// palette, along the rows.
PngPicture Gradient() {
  return RgbPicture([](std::size_t i) {
    const double t = static_cast<double>(i % 320) / 319;
    return Rgba{static_cast<std::uint8_t>(40 + 150 * t),
                static_cast<std::uint8_t>(110 + 110 * t),
                static_cast<std::uint8_t>(30 + 20 * t), 255};
  });
}

// A picture in the game's colours comes out as those very colours: its
// pixels neither take nor pass on error.
TEST(DitherTest, GameColoursStayAsTheyAre) {
  std::mt19937 random(5);
  std::vector<std::uint8_t> indices(kPixels);
  for (auto& index : indices) index = static_cast<std::uint8_t>(random());
  const PngPicture picture =
      RgbPicture([&](std::size_t i) { return PreviewColour(indices[i]); });
  for (const DitherKind kind : kKinds) {
    const Dithered dithered = Dither(picture, kind);
    for (std::size_t i = 0; i < kTrackPixels; ++i) {
      ASSERT_EQ(PreviewColour(dithered.pixels[i]),
                PreviewColour(indices[6400 + i]))
          << i;
    }
    EXPECT_EQ(dithered.counts.changed, 0u);
    EXPECT_EQ(dithered.counts.noticeable, 0u);
  }
}

// Flat colour within a just noticeable difference of an entry takes that
// entry, pixel for pixel, though the sky's gradient above it passes error
// down: the flat areas of the benchmark's picture, with both kinds.
TEST(DitherTest, ColoursWithinANoticeableDifferenceTakeTheirEntry) {
  const bench::Pixels flat = bench::FlatAreas();
  const PngPicture picture = RgbPicture([&](std::size_t i) { return flat[i]; });
  const std::vector<std::uint8_t> plain = Plain(picture);
  PaletteMatcher matcher;
  for (const DitherKind kind : kKinds) {
    const Dithered dithered = Dither(picture, kind);
    std::size_t near = 0;
    std::size_t dots = 0;
    for (std::size_t i = 0; i < kTrackPixels; ++i) {
      const Match match = matcher.MatchColour(flat[6400 + i]);
      if (match.squared_distance > kNoticeableDistance * kNoticeableDistance) {
        continue;
      }
      ++near;
      if (dithered.pixels[i] != plain[i]) ++dots;
    }
    EXPECT_GT(near, kTrackPixels / 2);
    EXPECT_EQ(dots, 0u) << static_cast<int>(kind);
  }
}

// How far, on average over the columns, the mean light of each column of
// the track rows is from the drawing's, for a gradient along the rows.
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
  const PngPicture picture = Gradient();
  const Dithered dithered = Dither(picture);
  const double plain_error = ColumnError(Plain(picture), picture);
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

// The pattern gives every 4 x 4 pixels of a flat colour the same mix,
// whose light on average is the colour's, far nearer than any one entry.
TEST(DitherTest, PatternRepeatsAndMixesToTheColour) {
  const Rgba colour{120, 150, 70, 255};  // 13 from the nearest entry
  const PngPicture picture = RgbPicture([&](std::size_t) { return colour; });
  const Dithered dithered = Dither(picture, DitherKind::kOrdered);
  const std::array<double, 3> wanted = {
      LinearOf(colour.red), LinearOf(colour.green), LinearOf(colour.blue)};
  std::array<double, 3> mean{};
  std::vector<std::uint8_t> entries;
  for (std::size_t y = 0; y < 4; ++y) {
    for (std::size_t x = 0; x < 4; ++x) {
      const std::uint8_t entry = dithered.pixels[y * 320 + x];
      entries.push_back(entry);
      const Rgba shown = PreviewColour(entry);
      mean[0] += LinearOf(shown.red) / 16;
      mean[1] += LinearOf(shown.green) / 16;
      mean[2] += LinearOf(shown.blue) / 16;
    }
  }
  for (std::size_t i = 0; i < kTrackPixels; ++i) {
    ASSERT_EQ(dithered.pixels[i],
              dithered.pixels[i % 320 % 4 + i / 320 % 4 * 320])
        << i;
  }
  const Lab mixed = LabOfLinear(mean[0], mean[1], mean[2]);
  const Lab drawn = LabOfLinear(wanted[0], wanted[1], wanted[2]);
  PaletteMatcher matcher;
  const Match nearest = matcher.MatchColour(colour);
  EXPECT_LT(SquaredDistance(mixed, drawn), nearest.squared_distance / 16);
  std::sort(entries.begin(), entries.end());
  EXPECT_GE(std::unique(entries.begin(), entries.end()) - entries.begin(), 2);
}

// At strength 0 nothing is passed on or mixed in: each pixel takes its
// nearest entry. Between that and all, fewer pixels of a flat colour near
// an entry leave it the less is passed on.
TEST(DitherTest, StrengthSaysHowMuchIsPassedOn) {
  const PngPicture gradient = Gradient();
  const std::vector<std::uint8_t> plain = Plain(gradient);
  const Rgba road{96, 96, 100, 255};  // 2.4 from a grey
  const PngPicture flat = RgbPicture([&](std::size_t) { return road; });
  const std::uint8_t grey = Plain(flat)[0];
  for (const DitherKind kind : kKinds) {
    EXPECT_EQ(Dither(gradient, kind, 0).pixels, plain);
    std::vector<std::size_t> dots;
    for (const int strength : {100, 50}) {
      const Dithered dithered = Dither(flat, kind, strength);
      dots.push_back(static_cast<std::size_t>(
          std::count_if(dithered.pixels.begin(), dithered.pixels.end(),
                        [&](std::uint8_t entry) { return entry != grey; })));
    }
    EXPECT_GT(dots[0], kTrackPixels / 20) << static_cast<int>(kind);
    EXPECT_LT(dots[1], dots[0] * 3 / 4) << static_cast<int>(kind);
  }
}

// Floyd and Steinberg's dithering as the test works it out for itself, on
// a patch of colours that no entry holds within a just noticeable
// difference, in a black picture (whose pixels, being an entry, take no
// error and pass none on): rows that run back and forth, and each pixel's
// error taken from its colour as kept within what a screen shows.
TEST(DitherTest, DiffusionRunsBackAndForthAndPassesOnWhatIsShown) {
  // A mid green that falls between entries, and a yellowish white whose
  // error piles up past what a screen shows.
  constexpr std::size_t kWidth = 24;
  constexpr std::size_t kHeight = 6;
  const auto patch = [](std::size_t row, std::size_t x) {
    if (x < kWidth / 2) {
      return Rgba{static_cast<std::uint8_t>(96 + row), 140, 60, 255};
    }
    return Rgba{252, 250, static_cast<std::uint8_t>(226 + row), 255};
  };
  PaletteMatcher matcher;
  for (std::size_t row = 0; row < kHeight; ++row) {
    for (std::size_t x = 0; x < kWidth; ++x) {
      ASSERT_GT(matcher.MatchColour(patch(row, x)).squared_distance,
                kNoticeableDistance * kNoticeableDistance);
    }
  }
  const PngPicture picture = RgbPicture([&](std::size_t i) {
    const std::size_t row = i / 320 - std::min<std::size_t>(i / 320, 20);
    return i / 320 >= 20 && row < kHeight && i % 320 < kWidth
               ? patch(row, i % 320)
               : Rgba{0, 0, 0, 255};
  });
  const Dithered dithered = Dither(picture);

  // The test's own: light per channel, each patch pixel's error spread
  // over its neighbours not yet done, every second row from right to left.
  const auto light = [](Rgba c) {
    return std::array<double, 3>{LinearOf(c.red), LinearOf(c.green),
                                 LinearOf(c.blue)};
  };
  std::vector<std::array<double, 3>> error((kHeight + 1) * (kWidth + 2));
  const auto error_at = [&](std::size_t row,
                            std::ptrdiff_t column) -> std::array<double, 3>& {
    return error[row * (kWidth + 2) + static_cast<std::size_t>(column)];
  };
  std::vector<std::uint8_t> expected(kHeight * kWidth);
  for (std::size_t row = 0; row < kHeight; ++row) {
    const bool forward = row % 2 == 0;
    const std::ptrdiff_t ahead = forward ? 1 : -1;
    for (std::size_t step = 0; step < kWidth; ++step) {
      const std::size_t x = forward ? step : kWidth - 1 - step;
      const auto column = static_cast<std::ptrdiff_t>(x + 1);
      std::array<double, 3> target = light(patch(row, x));
      for (std::size_t c = 0; c < 3; ++c) {
        target[c] = std::clamp(target[c] + error_at(row, column)[c], 0.0, 1.0);
      }
      const std::uint8_t entry =
          matcher
              .MatchColour({EightBitsOfLight(target[0]),
                            EightBitsOfLight(target[1]),
                            EightBitsOfLight(target[2]), 255})
              .entry;
      expected[row * kWidth + x] = entry;
      const std::array<double, 3> shown = light(PreviewColour(entry));
      for (const auto& [to_row, dx, share] :
           {std::tuple{row, ahead, 7.0 / 16},
            {row + 1, -ahead, 3.0 / 16},
            {row + 1, std::ptrdiff_t{0}, 5.0 / 16},
            {row + 1, ahead, 1.0 / 16}}) {
        for (std::size_t c = 0; c < 3; ++c) {
          error_at(to_row, column + dx)[c] += (target[c] - shown[c]) * share;
        }
      }
    }
  }
  std::size_t differing = 0;
  for (std::size_t row = 0; row < kHeight; ++row) {
    for (std::size_t x = 0; x < kWidth; ++x) {
      if (dithered.pixels[row * 320 + x] != expected[row * kWidth + x]) {
        ++differing;
      }
    }
  }
  EXPECT_EQ(differing, 0u);
  // The black about it stays black.
  EXPECT_EQ(dithered.pixels[kWidth], 0);
  EXPECT_EQ(dithered.pixels[kHeight * 320], 0);
}

}  // namespace
}  // namespace crcsmth
