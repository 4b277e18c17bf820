#ifndef CRCSMTH_TESTS_HOST_FILE_BYTES_H_
#define CRCSMTH_TESTS_HOST_FILE_BYTES_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "host/files.h"

namespace crcsmth::testing {

// `text` as a piece for ReplaceWholeFile.
inline std::span<const std::byte> Piece(std::string_view text) {
  return std::as_bytes(std::span(text.data(), text.size()));
}

// Every byte of `file`.
inline std::string ReadWhole(const InputFile& file) {
  std::string bytes(static_cast<std::size_t>(file.Length()), '\0');
  file.ReadAt(0, std::as_writable_bytes(std::span(bytes)));
  return bytes;
}

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_HOST_FILE_BYTES_H_
