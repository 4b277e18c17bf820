// Measures how well a picture in the game's colours stands for its source,
// over the track's rows 20 to 199, both blended over black: the mean CIE76
// distance pixel by pixel; the mean after a 4 x 4 blur of both, in linear
// light, which is how far the mixes of dithering stand from the source as
// the eye takes them in; and the dots in flat areas (pixels whose 5 x 5
// neighbourhood in the source holds one colour), apart for areas within a
// just noticeable difference (2.3) of an entry, where any pixel but that
// entry is a dot, and for other flat areas, where any pixel but the
// nearest entry is.
// Usage: measure_import <source.png> <result.png>
// Writes: mean BLURRED near-dots NEAR-PIXELS other-dots OTHER-PIXELS
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "colour/cielab.h"
#include "colour/palette_match.h"
#include "picture/canvas.h"
#include "png/png_image.h"

namespace {

using crcsmth::Rgba;
constexpr int kWidth = crcsmth::kCanvasWidth;
constexpr int kTop = 20;
constexpr int kHeight = crcsmth::kCanvasHeight;

std::vector<Rgba> ReadColours(const char* name) {
  std::ifstream in(name, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  const crcsmth::PngPicture picture =
      crcsmth::DecodePng(std::as_bytes(std::span(bytes)));
  std::vector<Rgba> colours;
  for (std::size_t i = 0; i < crcsmth::kCanvasBytes; ++i) {
    colours.push_back(crcsmth::OverBlack(picture.ColourAt(i)));
  }
  return colours;
}

double Distance(const crcsmth::Lab& a, const crcsmth::Lab& b) {
  return std::sqrt(crcsmth::SquaredDistance(a, b));
}

// The mean distance of the 4 x 4 blurs, each window wholly in the rows.
double BlurredError(const std::vector<Rgba>& source,
                    const std::vector<Rgba>& result) {
  double total = 0;
  int count = 0;
  for (int y = kTop; y + 4 <= kHeight; ++y) {
    for (int x = 0; x + 4 <= kWidth; ++x) {
      double light[2][3] = {};
      for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 4; ++dx) {
          const std::size_t i = std::size_t((y + dy) * kWidth + x + dx);
          for (int which = 0; which < 2; ++which) {
            const Rgba c = which == 0 ? source[i] : result[i];
            light[which][0] += crcsmth::LinearOf(c.red) / 16;
            light[which][1] += crcsmth::LinearOf(c.green) / 16;
            light[which][2] += crcsmth::LinearOf(c.blue) / 16;
          }
        }
      }
      total += Distance(
          crcsmth::PreciseLabOfLinear(light[0][0], light[0][1], light[0][2]),
          crcsmth::PreciseLabOfLinear(light[1][0], light[1][1], light[1][2]));
      ++count;
    }
  }
  return total / count;
}

bool IsFlat(const std::vector<Rgba>& source, int x, int y) {
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const int nx = x + dx;
      const int ny = y + dy;
      if (nx < 0 || nx >= kWidth || ny < kTop || ny >= kHeight) continue;
      if (!(source[std::size_t(ny * kWidth + nx)] ==
            source[std::size_t(y * kWidth + x)])) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: measure_import <source.png> <result.png>\n");
    return 2;
  }
  const std::vector<Rgba> source = ReadColours(argv[1]);
  const std::vector<Rgba> result = ReadColours(argv[2]);
  crcsmth::PaletteMatcher matcher;
  double total = 0;
  std::size_t dots[2] = {};
  std::size_t flat[2] = {};
  for (int y = kTop; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::size_t i = std::size_t(y * kWidth + x);
      total += Distance(crcsmth::PreciseLabOf(source[i]),
                        crcsmth::PreciseLabOf(result[i]));
      if (!IsFlat(source, x, y)) continue;
      const crcsmth::Match match = matcher.MatchColour(source[i]);
      const bool near =
          match.squared_distance <=
          crcsmth::kNoticeableDistance * crcsmth::kNoticeableDistance;
      const int kind = near ? 0 : 1;
      ++flat[kind];
      if (!(result[i] == crcsmth::PreviewColour(match.entry))) ++dots[kind];
    }
  }
  std::printf("%.2f %.2f %zu %zu %zu %zu\n",
              total / (kWidth * (kHeight - kTop)), BlurredError(source, result),
              dots[0], flat[0], dots[1], flat[1]);
  return 0;
}
