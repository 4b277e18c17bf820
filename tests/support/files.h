#ifndef CRCSMTH_TESTS_SUPPORT_FILES_H_
#define CRCSMTH_TESTS_SUPPORT_FILES_H_

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace crcsmth::testing {

// The whole file as bytes. Fails the test (and returns "") if it cannot be
// read.
std::string ReadBytes(const std::filesystem::path& path);

// Creates or overwrites `path` with exactly `bytes`.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// The names in `directory`, without "." and "..".
std::set<std::string> ListNames(const std::filesystem::path& directory);

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_SUPPORT_FILES_H_
