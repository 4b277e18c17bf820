#include "picture/palette.h"

#include <cstddef>

namespace crcsmth {
namespace {

constexpr Rgb kStandardColours[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
    {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

constexpr std::uint8_t kGreys[16] = {0,  5,  8,  11, 14, 17, 20, 24,
                                     28, 32, 36, 40, 45, 50, 56, 63};

// The five steps s0 < ... < s4 of each ring, in palette order.
constexpr std::uint8_t kRingSteps[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
};

// A ring's 24 hues, as indices into its steps: from blue through magenta,
// red, yellow, green and cyan back towards blue.
constexpr std::uint8_t kRingHues[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3},
    {4, 0, 2}, {4, 0, 1}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0},
    {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0}, {0, 4, 0}, {0, 4, 1},
    {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
};

constexpr Palette MakeDefaultPalette() {
  Palette palette{};  // entries 248 to 255 stay black
  std::size_t entry = 0;
  for (const Rgb& colour : kStandardColours) palette[entry++] = colour;
  for (const std::uint8_t grey : kGreys) palette[entry++] = {grey, grey, grey};
  for (const auto& steps : kRingSteps) {
    for (const auto& hue : kRingHues) {
      palette[entry++] = {steps[hue[0]], steps[hue[1]], steps[hue[2]]};
    }
  }
  return palette;
}

constexpr Palette kDefaultPalette = MakeDefaultPalette();

}  // namespace

const Palette& DefaultPalette() { return kDefaultPalette; }

}  // namespace crcsmth
