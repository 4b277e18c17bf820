#ifndef CRCSMTH_TESTS_SUPPORT_STATUS_POSIX_H_
#define CRCSMTH_TESTS_SUPPORT_STATUS_POSIX_H_

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace crcsmth::testing {

// What lstat says of `path`, the link itself where it is one; fails the
// test where it says nothing.
inline struct stat StatOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_SUPPORT_STATUS_POSIX_H_
