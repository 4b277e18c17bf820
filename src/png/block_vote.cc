/*
 * Reduces the rows of a PNG to one pixel for each canvas position while they are being decoded.
 * The caller alternates Row(), which hands out the place for a row, and Done(), which checks the
 * row and moves on. Above scale 1 the rows collect in a buffer until they make a full band of
 * blocks; ReduceBlocks then tests each block for a single colour and holds a vote where that
 * fails. Mixed blocks and outvoted pixels are tallied in the picture.
 */
#include "png/block_vote.h"

#include <algorithm>
#include <cstring>

#include "failure/failure.h"

namespace crcsmth {
namespace {

// Room after the rows, so that a word may be read from any pixel on.
constexpr std::size_t kSlack = 8;

}  // namespace

BlockVote::BlockVote(PngPicture& picture)
    : picture_(picture),
      size_(static_cast<std::size_t>(picture.scale)),
      pixel_bytes_(picture.indexed ? 1 : 4),
      width_(size_ * kCanvasWidth) {
  // At scale 1 neither the buffer nor the mask is used, so neither is set up.
  if (size_ == 1) return;
  rows_.resize(size_ * width_ * pixel_bytes_ + kSlack);
  // Built as bytes and copied into the word, so that the mask picks the first pixels in memory on
  // either byte order: for scale 3 it is FF FF FF 00 00 00 00 00.
  std::uint8_t first[8] = {};
  std::fill_n(first, std::min<std::size_t>(size_, 8), std::uint8_t{0xff});
  std::memcpy(&first_bytes_, first, 8);
}

// Moves nothing on: until Done() advances, repeated calls give the same place. Done() relies on
// that to check the row just filled, and DecodePng to recognise a row decoded in place.
std::span<std::uint8_t> BlockVote::Row() {
  if (size_ == 1) {
    std::uint8_t* start =
        picture_.indexed
            ? &picture_.indices[row_ * kCanvasWidth]
            : reinterpret_cast<std::uint8_t*>(&picture_.colours[0]) +
                  row_ * kCanvasWidth * 4;
    return {start, kCanvasWidth * pixel_bytes_};
  }
  return {rows_.data() + filled_ * width_ * pixel_bytes_,
          width_ * pixel_bytes_};
}

void BlockVote::Done() {
  // With all 256 entries, every byte is an index of the palette.
  if (picture_.indexed && picture_.palette.size() < 256) {
    for (const std::uint8_t index : Row()) {
      if (index >= picture_.palette.size()) {
        Fail("damaged PNG file: a pixel's index is outside its palette");
      }
    }
  }
  if (size_ == 1) {
    ++row_;
    return;
  }
  // At scale 3 the first two rows only raise the count; the third completes the band, which
  // becomes one canvas row, and the buffer is then filled from its start again.
  if (++filled_ < size_) return;
  if (picture_.indexed) {
    ReduceBlocks<std::uint8_t>();
  } else {
    ReduceBlocks<std::uint32_t>();
  }
  filled_ = 0;
  ++row_;
}

template <typename Key>
Key BlockVote::KeyAt(std::size_t row, std::size_t column) const {
  // The offset counts pixels, so sizeof(Key) has to equal pixel_bytes_. memcpy reads a four-byte
  // key out of a byte buffer without breaking the aliasing rules.
  Key key;
  std::memcpy(&key, &rows_[(row * width_ + column) * sizeof(Key)], sizeof(Key));
  return key;
}

// Whether every pixel of the block from `column` on is `key`: for indices,
// a word of each row at once.
template <>
bool BlockVote::BlockIs(std::uint8_t key, std::size_t column) const {
  // Repeats the key in all eight bytes: 0x2A becomes 0x2A2A2A2A2A2A2A2A.
  const std::uint64_t all = std::uint64_t{key} * 0x0101010101010101u;
  for (std::size_t row = 0; row < size_; ++row) {
    std::uint64_t word;
    // Reads eight bytes whatever the scale. For the last block of the last row at scale 2 that is
    // 6 bytes past the pixels, which the slack covers; the mask drops them from the comparison.
    std::memcpy(&word, &rows_[row * width_ + column], 8);
    if (((word ^ all) & first_bytes_) != 0) return false;
  }
  return true;
}

template <>
bool BlockVote::BlockIs(std::uint32_t key, std::size_t column) const {
  for (std::size_t row = 0; row < size_; ++row) {
    for (std::size_t x = column; x < column + size_; ++x) {
      if (KeyAt<std::uint32_t>(row, x) != key) return false;
    }
  }
  return true;
}

// The commonest index of a block not of one, counted in counts_.
template <>
std::uint8_t BlockVote::Vote(std::size_t column) {
  const auto each = [&](auto visit) {
    for (std::size_t row = 0; row < size_; ++row) {
      const std::uint8_t* at = &rows_[row * width_ + column];
      for (std::size_t x = 0; x < size_; ++x) visit(at[x]);
    }
  };
  std::uint8_t most = 0;
  // A block has at most 8 x 8 = 64 pixels, so a one-byte count cannot wrap.
  each([&](std::uint8_t index) { most = std::max(most, ++counts_[index]); });
  bool found = false;
  std::uint8_t winner = 0;
  // A second pass in reading order settles ties: in the 2 x 2 block 5 9 / 9 5 both indices count
  // 2, and 5 wins because it comes first.
  each([&](std::uint8_t index) {
    if (!found && counts_[index] == most) {
      found = true;
      winner = index;
    }
  });
  // Clears just the counts this block raised, which is less work than clearing all 256.
  each([&](std::uint8_t index) { counts_[index] = 0; });
  picture_.outvoted += size_ * size_ - most;
  return winner;
}

// The commonest colour of a block not of one, each counted at its first
// place in reading order.
template <>
std::uint32_t BlockVote::Vote(std::size_t column) {
  std::uint32_t block[kMaxScale * kMaxScale] = {};
  std::size_t n = 0;
  for (std::size_t row = 0; row < size_; ++row) {
    for (std::size_t x = column; x < column + size_; ++x) {
      block[n++] = KeyAt<std::uint32_t>(row, x);
    }
  }
  std::uint32_t best = block[0];
  std::ptrdiff_t best_count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // A colour found earlier in the block was counted in full there.
    if (std::find(block, block + i, block[i]) != block + i) continue;
    const std::ptrdiff_t count = std::count(block + i, block + n, block[i]);
    // Strictly greater, so that on a tie the colour seen first stays.
    if (count > best_count) {
      best = block[i];
      best_count = count;
    }
  }
  picture_.outvoted += n - static_cast<std::size_t>(best_count);
  return best;
}

template <typename Key>
void BlockVote::ReduceBlocks() {
  for (std::size_t bx = 0; bx < kCanvasWidth; ++bx) {
    const std::size_t column = bx * size_;
    Key key = KeyAt<Key>(0, column);
    if (!BlockIs(key, column)) {
      ++picture_.mixed_blocks;
      key = Vote<Key>(column);
    }
    const std::size_t i = row_ * kCanvasWidth + bx;
    if constexpr (sizeof(Key) == 1) {
      picture_.indices[i] = key;
    } else {
      std::memcpy(&picture_.colours[i], &key, 4);
    }
  }
}

}  // namespace crcsmth
