#include <acl/libacl.h>
#include <attr/error_context.h>
#include <attr/libattr.h>
#include <errno.h>

#include "host/attributes.h"

namespace crcsmth {
namespace {

// The libraries report each error through this callback, errno still set.
struct AttributeErrors {
  error_context context{&AttributeErrors::Record, nullptr, nullptr};
  int first = 0;

  static void Record(error_context* context, const char*, ...) {
    auto* errors = reinterpret_cast<AttributeErrors*>(context);
    if (errors->first == 0 && errno != ENOTSUP && errno != EOPNOTSUPP) {
      errors->first = errno != 0 ? errno : EIO;
    }
  }
};

}  // namespace

int CopyAttributes(int from, int to) {
  AttributeErrors errors;
  // The names only go into messages, which the callback does not keep.
  perm_copy_fd("", from, "", to, &errors.context);
  // The default check leaves out the ACLs, copied above, and what the
  // system keeps for itself.
  attr_copy_fd("", from, "", to, nullptr, &errors.context);
  return errors.first;
}

}  // namespace crcsmth
