/*
 * Makes randomly named directories under the system's temporary directory and deletes them with
 * their contents. ScopedCurrentDir builds on ScopedTempDir: it saves the old current directory,
 * enters the new one, and goes back in its destructor body, which runs before the member dir_
 * deletes the directory.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <system_error>

namespace crcsmth::testing {

ScopedTempDir::ScopedTempDir() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate =
        base / ("crcsmth-test-" + std::to_string(random()));
    std::error_code error;
    // False for a name already taken as well as for an error; either way another number is drawn,
    // up to 100 times.
    if (std::filesystem::create_directory(candidate, error)) {
      path_ = std::move(candidate);
      return;
    }
  }
  ADD_FAILURE() << "cannot make a temporary directory in " << base;
}

ScopedTempDir::~ScopedTempDir() {
  if (path_.empty()) return;
  std::error_code error;
  // Read-only files and directories left by a test must not stop the clean-up.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
       !error && it != std::filesystem::recursive_directory_iterator();
       it.increment(error)) {
    // Done before the increment, which has to open this entry if it is a directory.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add |
                                     std::filesystem::perm_options::nofollow,
                                 error);
  }
  std::filesystem::remove_all(path_, error);
}

ScopedCurrentDir::ScopedCurrentDir() : saved_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir_.path());
}

ScopedCurrentDir::~ScopedCurrentDir() {
  std::error_code error;
  std::filesystem::current_path(saved_, error);
}

}  // namespace crcsmth::testing
