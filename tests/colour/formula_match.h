#ifndef CRCSMTH_TESTS_COLOUR_FORMULA_MATCH_H_
#define CRCSMTH_TESTS_COLOUR_FORMULA_MATCH_H_

#include <array>
#include <cstdint>

#include "png/png_image.h"

namespace crcsmth::testing {

// The default palette entry nearest to an 8-bit colour by the formula that
// cielab.h states, the lowest on a tie, worked out apart from the program:
// in long double, with the platform's powl and cbrtl, over all 256 entries.
// A colour that is an entry's under a usual 6-to-8-bit scaling is that
// entry, as DefaultPaletteEntry says: a rule, not arithmetic.
class FormulaMatcher {
 public:
  FormulaMatcher();

  std::uint8_t Nearest(Rgba colour) const;

 private:
  struct Lab {
    long double l, a, b;
  };
  Lab LabOf(Rgba colour) const;

  std::array<long double, 256> linear_;
  std::array<Lab, 256> palette_;
};

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_COLOUR_FORMULA_MATCH_H_
