#include <copyfile.h>
#include <errno.h>
#include <sys/stat.h>

#include "host/attributes.h"

namespace crcsmth {
namespace {

bool CannotHold(int error) {
  return error == ENOTSUP || error == ENOSYS || error == EPERM;
}

}  // namespace

// macOS's ACLs have no owning group's entry: only the mode is limited.
int CopyPermissions(int from, int to, mode_t mode, bool limit_group) {
  if (limit_group) mode = WithGroupLimited(mode);
  if (fchmod(to, mode) != 0 && !CannotHold(errno)) return errno;
  if (fcopyfile(from, to, nullptr, COPYFILE_ACL) != 0 && !CannotHold(errno)) {
    return errno;
  }
  return 0;
}

// copyfile takes what a copy of a file takes there, for any user.
int CopyExtendedAttributes(int from, int to, bool) {
  if (fcopyfile(from, to, nullptr, COPYFILE_XATTR) == 0) return 0;
  return CannotHold(errno) ? 0 : errno;
}

}  // namespace crcsmth
