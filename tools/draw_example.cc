// Draws the bundled example: a 320 x 200 race track as an Autodesk Animator
// CEL picture (a 32-byte header, a 768-byte palette, 64,000 pixel bytes),
// in colours of the default palette so that it converts as it looks.
// Usage: draw_example <picture.cel>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "picture/canvas.h"
#include "picture/palette.h"

namespace {

using crcsmth::kCanvasHeight;
using crcsmth::kCanvasWidth;

// Default-palette colours.
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kDarkGreen = 2;
constexpr std::uint8_t kBlue = 1;
constexpr std::uint8_t kRed = 4;
constexpr std::uint8_t kLightGreen = 10;
constexpr std::uint8_t kYellow = 14;
constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kAsphalt = 22;  // a dark grey
constexpr std::uint8_t kTree = 120;    // a deep green of the dim ring

// The track is a stadium: every point within these distances of the line
// between the two bend centres.
constexpr double kBendLeft = 80;
constexpr double kBendRight = 240;
constexpr double kCentreY = 112;
constexpr double kInner = 42;
constexpr double kOuter = 76;
constexpr double kKerb = 3;

double DistanceToCentreLine(double x, double y) {
  const double nearest = std::clamp(x, kBendLeft, kBendRight);
  return std::hypot(x - nearest, y - kCentreY);
}

std::uint8_t PixelAt(int x, int y) {
  // Rows above 20 are not kept in the track image: a plain banner.
  if (y < 20) return (y == 19) ? kYellow : kBlack;
  const double d = DistanceToCentreLine(x, y);
  if (d > kOuter + kKerb || d < kInner - kKerb) {
    const double lake = std::hypot((x - 160) / 50.0, (y - kCentreY) / 14.0);
    if (lake < 1) return kBlue;
    if ((x * 7 + y * 13) % 97 == 0) return kTree;
    return ((x * 31 + y * 17) % 23 == 0) ? kLightGreen : kDarkGreen;
  }
  if (d > kOuter || d < kInner) return ((x + y) / 5 % 2 == 0) ? kRed : kWhite;
  // The start line crosses the lower straight.
  if (y > kCentreY && x >= 156 && x < 164) {
    return ((x / 2 + y / 2) % 2 == 0) ? kBlack : kWhite;
  }
  // A dashed line between the two lanes.
  const double middle = (kInner + kOuter) / 2;
  if (std::abs(d - middle) < 0.6 && (x + y) / 8 % 2 == 0) return kWhite;
  return kAsphalt;
}

void PutWord(std::vector<std::uint8_t>& out, std::uint16_t word) {
  out.push_back(static_cast<std::uint8_t>(word & 0xFF));
  out.push_back(static_cast<std::uint8_t>(word >> 8));
}

std::vector<std::uint8_t> DrawCel() {
  std::vector<std::uint8_t> cel;
  PutWord(cel, 0x9119);  // the CEL signature
  PutWord(cel, kCanvasWidth);
  PutWord(cel, kCanvasHeight);
  PutWord(cel, 0);                               // x offset
  PutWord(cel, 0);                               // y offset
  cel.push_back(8);                              // bits per pixel
  cel.push_back(0);                              // no compression
  PutWord(cel, crcsmth::kCanvasBytes & 0xFFFF);  // image size, 32 bits
  PutWord(cel, crcsmth::kCanvasBytes >> 16);
  cel.resize(32, 0);  // reserved
  for (const crcsmth::Rgb& colour : crcsmth::DefaultPalette()) {
    cel.insert(cel.end(), {colour.red, colour.green, colour.blue});
  }
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) cel.push_back(PixelAt(x, y));
  }
  return cel;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_example <picture.cel>\n");
    return 2;
  }
  const std::vector<std::uint8_t> cel = DrawCel();
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr ||
      std::fwrite(cel.data(), 1, cel.size(), out) != cel.size() ||
      std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
