/*
 * Makes repeatable test pictures from a formula on each byte's position, and works out the track
 * image expected from a picture without using the program's own code.
 */
#include "picture/picture_bytes.h"

namespace crcsmth::testing {

char PictureByte(std::uint64_t position) {
  return static_cast<char>(((position * 2654435761u) >> 13) & 0xFF);
}

std::string PictureOfLength(std::uint64_t length) {
  std::string picture(static_cast<std::size_t>(length), '\0');
  for (std::uint64_t p = 1; p <= length; ++p) picture[p - 1] = PictureByte(p);
  return picture;
}

std::string ExpectedImage(const std::string& picture) {
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  std::string image("\xFD\x00\xA0\x00\x19\x00\xE1", 7);
  for (std::uint64_t y = 20; y < 200; ++y) {
    for (std::uint64_t x = 0; x < 320; ++x) {
      const std::uint64_t p = 1121 + 320 * y + x;
      image += p <= picture.size() ? picture[p - 1] : '\0';
    }
  }
  return image;
}

}  // namespace crcsmth::testing
