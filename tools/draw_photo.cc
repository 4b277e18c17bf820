// Draws a photo-like picture for the benchmark: 320 x 200 RGB, smooth
// colour waves with a grain on top, so that nearly every pixel has a colour
// of its own, as in a photo or a dithered picture.
// Usage: draw_photo <picture.png>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "picture/canvas.h"
#include "png/png_image.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_photo <picture.png>\n");
    return 2;
  }
  std::mt19937 random(1);
  std::uniform_int_distribution<int> grain(-20, 20);
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < crcsmth::kCanvasHeight; ++y) {
    for (int x = 0; x < crcsmth::kCanvasWidth; ++x) {
      const double waves[3] = {std::sin(x / 23.0 + y / 41.0),
                               std::sin(x / 37.0 - y / 19.0),
                               std::cos((x + y) / 29.0)};
      for (const double wave : waves) {
        const int value = static_cast<int>(127 + 100 * wave) + grain(random);
        rgb.push_back(static_cast<std::uint8_t>(value < 0     ? 0
                                                : value > 255 ? 255
                                                              : value));
      }
    }
  }
  const std::vector<std::byte> png = crcsmth::EncodeRgbPng(rgb, 1);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr ||
      std::fwrite(png.data(), 1, png.size(), out) != png.size() ||
      std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
