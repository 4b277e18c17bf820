#ifndef CRCSMTH_TESTS_PICTURE_PICTURE_BYTES_H_
#define CRCSMTH_TESTS_PICTURE_PICTURE_BYTES_H_

#include <cstdint>
#include <string>

namespace crcsmth::testing {

// The byte that test pictures hold at `position` (counted from 1): a value
// that changes with both column and row, so a misplaced byte shows.
char PictureByte(std::uint64_t position);

// A picture file of `length` bytes made of PictureByte.
std::string PictureOfLength(std::uint64_t length);

// The track image that `picture` gives, built from the format's rules: the
// header FD 00 A0 00 19 00 E1, then pixel (x, y) for rows 20 to 199, which is
// the byte at position 1121 + 320 * y + x, or 0 where the picture is shorter.
std::string ExpectedImage(const std::string& picture);

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_PICTURE_PICTURE_BYTES_H_
