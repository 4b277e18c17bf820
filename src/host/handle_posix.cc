/*
 * Retries interrupted opens, duplicates descriptors and turns errno values into failure reasons.
 */
#include "host/handle_posix.h"

#include <errno.h>
#include <fcntl.h>

#include <cstring>
#include <string>

#include "failure/failure.h"

namespace crcsmth {

int OpenAt(int directory, const char* name, int flags, mode_t mode) {
  int fd;
  do {
    fd = openat(directory, name, flags | O_CLOEXEC | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

Handle Duplicate(int handle) {
  // On failure fcntl gives -1, which Handle holds as invalid.
  return Handle(fcntl(handle, F_DUPFD_CLOEXEC, 0));
}

void FailBecause(std::string_view action, int error) {
  // A spent quota or a file-size limit is reported as a full disk too.
  if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
    Fail("the disk is full");
  }
  Fail("cannot " + std::string(action) + ": " + std::strerror(error));
}

}  // namespace crcsmth
