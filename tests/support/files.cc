/*
 * Reads, writes and lists files for the tests, reporting a failed read or write as a test failure.
 */
#include "support/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/program.h"

namespace crcsmth::testing {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings out a late write error, such as a full disk; the destructor would close
  // the file without reporting it.
  ASSERT_TRUE(out.flush()) << "cannot write " << path;
}

std::set<std::string> ListNames(const std::filesystem::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  // Being a set, the result is sorted and does not depend on the order in which the directory is
  // read.
  return names;
}

}  // namespace crcsmth::testing
