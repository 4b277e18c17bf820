#ifndef CRCSMTH_TESTS_DOS_SHIFT_JIS_H_
#define CRCSMTH_TESTS_DOS_SHIFT_JIS_H_

#include <bitset>

#include "dos/lead_bytes.h"

namespace crcsmth::testing {

// The program's bytes are Shift JIS (code page 932) while the object lives,
// whose lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC; then single bytes
// again.
class ShiftJisBytes {
 public:
  ShiftJisBytes() {
    std::bitset<256> lead_bytes;
    for (unsigned byte = 0x81; byte <= 0xFC; ++byte) {
      lead_bytes[byte] = byte <= 0x9F || byte >= 0xE0;
    }
    SetLeadBytes(lead_bytes);
  }
  ~ShiftJisBytes() { SetLeadBytes({}); }
  ShiftJisBytes(const ShiftJisBytes&) = delete;
  ShiftJisBytes& operator=(const ShiftJisBytes&) = delete;
};

// Characters of Shift JIS whose trail byte looks like something else.
inline constexpr char kTo[] = "\x83\x67";     // katakana to: trail 'g'
inline constexpr char kE[] = "\x83\x47";      // katakana e: trail 'G'
inline constexpr char kOmote[] = "\x95\x5c";  // kanji omote: trail '\'

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_DOS_SHIFT_JIS_H_
