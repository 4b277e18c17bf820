/*
 * Picks out of a PNG file the chunks a decoder is to see, without copying their data.
 * ChunksToDecode steps through the file by the length each chunk states, checking it against what
 * is left before making a span. The result points into the file, so the file's bytes have to
 * outlive it. Checksums are computed just for the chunks that are candidates for keeping, so
 * skipped ones cost no more than a step.
 */
#include "png/png_chunks.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "failure/failure.h"
#include "picture/picture_formats.h"

namespace crcsmth {
namespace {

// Length, type, no data, and the checksum of "IEND".
constexpr std::array<unsigned char, 12> kEnd = {
    0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

std::string_view TypeOf(std::span<const std::byte> chunk) {
  return {reinterpret_cast<const char*>(chunk.data()) + 4, 4};
}

// An ancillary chunk has bit 5 of its type's first byte set.
bool IsCritical(std::string_view type) { return (type[0] & 0x20) == 0; }

bool ChecksumHolds(std::span<const std::byte> chunk) {
  // Less 8 bytes: the length in front and the stored checksum behind.
  const std::span<const std::byte> covered =
      chunk.subspan(4, chunk.size() - 8);  // type and data
  const auto computed = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(covered.data()),
            static_cast<uInt>(covered.size())));
  return computed == BigEndianWord(chunk.subspan(chunk.size() - 4));
}

// Raises the Failure of a file that is no PNG, saying what it is where
// that can be told.
[[noreturn]] void FailNotPng(std::span<const std::byte> file) {
  if (file.empty()) Fail("an empty file, not a PNG picture");
  // Sixteen bytes are enough, since PictureFormatOf looks at no more than the first 12.
  const std::string_view head(reinterpret_cast<const char*>(file.data()),
                              std::min<std::size_t>(file.size(), 16));
  if (const std::optional<std::string_view> format = PictureFormatOf(head)) {
    Fail("not a PNG file: it is a " + std::string(*format) +
         " picture; save it as PNG in your paint program");
  }
  Fail("not a PNG file");
}

}  // namespace

// REQUIRES: at least four bytes. The bytes 00 00 01 02 give 258.
std::uint32_t BigEndianWord(std::span<const std::byte> bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = (value << 8) | std::to_integer<std::uint32_t>(bytes[i]);
  }
  return value;
}

bool ChunkIsDecoded(std::string_view type) {
  return IsCritical(type) || type == "tRNS";
}

std::vector<std::span<const std::byte>> ChunksToDecode(
    std::span<const std::byte> file) {
  // The size is compared first, so that memcmp does not read past the end of a short file.
  if (file.size() < kPngSignature.size() ||
      std::memcmp(file.data(), kPngSignature.data(), kPngSignature.size()) !=
          0) {
    FailNotPng(file);
  }
  std::vector<std::span<const std::byte>> kept = {
      file.first(kPngSignature.size())};
  std::size_t at = kPngSignature.size();
  bool first = true;
  while (at < file.size()) {
    // Length, type and checksum alone take 12 bytes; this also keeps the subtraction below from
    // wrapping.
    if (file.size() - at < 12) Fail("damaged PNG file: it is cut short");
    const std::uint32_t length = BigEndianWord(file.subspan(at));
    // Compared with what is left rather than added to `at`: with 20 bytes left, any length above 8
    // is too long.
    if (length > file.size() - at - 12) {
      Fail("damaged PNG file: it is cut short");
    }
    const std::span<const std::byte> chunk = file.subspan(at, length + 12);
    at += chunk.size();
    const std::string_view type = TypeOf(chunk);
    // Catches both a first chunk that is not IHDR and a second IHDR further on.
    if (first != (type == "IHDR")) {
      Fail("damaged PNG file: it does not begin with its header");
    }
    first = false;
    if (IsCritical(type)) {
      if (!ChecksumHolds(chunk)) {
        Fail("damaged PNG file: the checksum of its " + std::string(type) +
             " chunk is wrong");
      }
      kept.push_back(chunk);
      // Anything after the end chunk is ignored.
      if (type == "IEND") return kept;
    } else if (ChunkIsDecoded(type) && ChecksumHolds(chunk)) {
      kept.push_back(chunk);
    }
  }
  // Reached by a file that is the signature and nothing more, for which the loop does not run.
  if (first) Fail("damaged PNG file: it has no header");
  // The file ended on a chunk boundary. kEnd has static storage, so a span of it stays valid after
  // the return.
  kept.push_back(std::as_bytes(std::span(kEnd)));
  return kept;
}

}  // namespace crcsmth
