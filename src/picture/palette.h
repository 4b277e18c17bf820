#ifndef CRCSMTH_PICTURE_PALETTE_H_
#define CRCSMTH_PICTURE_PALETTE_H_

#include <array>
#include <cstdint>

namespace crcsmth {

// One palette entry; each intensity is 0 to 63, as the VGA DAC takes it.
struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Palette = std::array<Rgb, 256>;

// A 6-bit intensity in 8 bits, as (v << 2) | (v >> 4): 63 gives 255.
constexpr std::uint8_t EightBits(std::uint8_t six_bits) {
  return static_cast<std::uint8_t>((six_bits << 2) | (six_bits >> 4));
}

// The standard VGA default 256-colour palette that the BIOS loads for mode
// 13h: 16 standard colours, 16 greys, nine rings of 24 hues, eight blacks.
const Palette& DefaultPalette();

}  // namespace crcsmth

#endif  // CRCSMTH_PICTURE_PALETTE_H_
