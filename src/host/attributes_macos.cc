#include <copyfile.h>
#include <errno.h>

#include "host/attributes.h"

namespace crcsmth {

int CopyAttributes(int from, int to) {
  if (fcopyfile(from, to, nullptr, COPYFILE_ACL | COPYFILE_XATTR) == 0) {
    return 0;
  }
  return errno == ENOTSUP ? 0 : errno;
}

}  // namespace crcsmth
