#ifndef CRCSMTH_PNG_BLOCK_VOTE_H_
#define CRCSMTH_PNG_BLOCK_VOTE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "png/png_image.h"

namespace crcsmth {

// Gathers a decoded picture's rows into its 320 x 200 pixels. At scale 1
// each row goes straight into the picture; at scale N, N rows are kept, and
// each block of N x N pixels gives the colour most of them have, the first
// of them in reading order on a tie. A pixel is one byte, its index, where
// the picture is indexed, else four, its RGBA.
class BlockVote {
 public:
  // REQUIRES: `picture` has its scale, its kind and its pixels' room.
  explicit BlockVote(PngPicture& picture);

  // Where the next row of the PNG goes: its pixels, each in this form.
  std::span<std::uint8_t> Row();

  // The row is in place. Raises a Failure where an index lies outside the
  // palette.
  void Done();

 private:
  template <typename Key>
  Key KeyAt(std::size_t row, std::size_t column) const;
  template <typename Key>
  bool BlockIs(Key key, std::size_t column) const;
  template <typename Key>
  Key Vote(std::size_t column);
  template <typename Key>
  void ReduceBlocks();

  PngPicture& picture_;
  std::size_t size_;                // the scale
  std::size_t pixel_bytes_;         // 1 or 4
  std::size_t width_;               // pixels in a row of the PNG
  std::vector<std::uint8_t> rows_;  // `size_` rows of the PNG, and slack
  std::uint64_t first_bytes_ = 0;   // a mask of a word's first `size_` bytes
  std::array<std::uint8_t, 256> counts_{};  // a vote's, between votes all 0
  std::size_t filled_ = 0;                  // rows of them filled
  std::size_t row_ = 0;                     // the next row of the picture
};

}  // namespace crcsmth

#endif  // CRCSMTH_PNG_BLOCK_VOTE_H_
