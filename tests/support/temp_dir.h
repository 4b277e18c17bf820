#ifndef CRCSMTH_TESTS_SUPPORT_TEMP_DIR_H_
#define CRCSMTH_TESTS_SUPPORT_TEMP_DIR_H_

#include <filesystem>

namespace crcsmth::testing {

// A fresh directory of its own, removed with everything in it when the
// object goes, whether the test passed or not.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A ScopedTempDir that is the current directory while the object lives.
class ScopedCurrentDir {
 public:
  ScopedCurrentDir();
  ~ScopedCurrentDir();
  ScopedCurrentDir(const ScopedCurrentDir&) = delete;
  ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  std::filesystem::path saved_;
  ScopedTempDir dir_;
};

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_SUPPORT_TEMP_DIR_H_
