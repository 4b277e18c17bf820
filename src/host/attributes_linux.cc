#include <acl/libacl.h>
#include <attr/error_context.h>
#include <attr/libattr.h>
#include <errno.h>
#include <sys/acl.h>
#include <sys/stat.h>

#include <cstring>
#include <initializer_list>

#include "host/attributes.h"

namespace crcsmth {
namespace {

// Errors that say the file system holds no such thing, or will not let
// anyone set it on this file.
bool CannotHold(int error) {
  return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS ||
         error == EPERM;
}

// The libraries report each error through this callback, errno still set.
struct AttributeErrors {
  error_context context{&AttributeErrors::Record, nullptr, nullptr};
  int first = 0;

  static void Record(error_context* context, const char*, ...) {
    auto* errors = reinterpret_cast<AttributeErrors*>(context);
    if (errors->first == 0 && !CannotHold(errno)) {
      errors->first = errno != 0 ? errno : EIO;
    }
  }
};

// Which attributes a copy takes: not the ACLs (copied with the mode) nor
// what the system keeps for itself, nor file capabilities.
int CopiedByAnyone(const char* name, error_context* context) {
  return attr_copy_action(name, context) == 0 &&
         std::strcmp(name, "security.capability") != 0;
}

int CopiedByAUser(const char* name, error_context* context) {
  return std::strncmp(name, "user.", 5) == 0 && CopiedByAnyone(name, context);
}

int SetMode(int to, mode_t mode) {
  return fchmod(to, mode) == 0 || CannotHold(errno) ? 0 : errno;
}

// Cuts the ACL's group:: entry down to its other:: entry.
void LimitOwningGroup(acl_t acl) {
  acl_entry_t group = nullptr;
  acl_entry_t other = nullptr;
  acl_entry_t entry;
  for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1;
       which = ACL_NEXT_ENTRY) {
    acl_tag_t tag;
    if (acl_get_tag_type(entry, &tag) != 0) continue;
    if (tag == ACL_GROUP_OBJ) group = entry;
    if (tag == ACL_OTHER) other = entry;
  }
  acl_permset_t group_permissions;
  acl_permset_t other_permissions;
  if (group == nullptr || other == nullptr ||
      acl_get_permset(group, &group_permissions) != 0 ||
      acl_get_permset(other, &other_permissions) != 0) {
    return;
  }
  for (const int permission : {ACL_READ, ACL_WRITE, ACL_EXECUTE}) {
    const auto perm = static_cast<acl_perm_t>(permission);
    if (acl_get_perm(other_permissions, perm) != 1) {
      acl_delete_perm(group_permissions, perm);
    }
  }
  acl_set_permset(group, group_permissions);
}

}  // namespace

int CopyPermissions(int from, int to, mode_t mode, bool limit_group) {
  const acl_t acl = acl_get_fd(from);
  if (acl == nullptr) {
    if (!CannotHold(errno)) return errno;
    // No ACLs here: the group's entry is the mode's group bits.
    if (limit_group) mode = WithGroupLimited(mode);
    return SetMode(to, mode);
  }
  if (limit_group) LimitOwningGroup(acl);
  // Without named entries the ACL is the mode, whose group bits must then
  // follow the group:: entry; with them, they are the mask, kept as it was.
  mode_t bits;
  if (acl_equiv_mode(acl, &bits) == 0) {
    mode = static_cast<mode_t>((mode & ~mode_t{0777}) | bits);
  }
  int error = SetMode(to, mode);
  if (error == 0 && acl_set_fd(to, acl) != 0 && !CannotHold(errno)) {
    error = errno;
  }
  acl_free(acl);
  return error;
}

int CopyExtendedAttributes(int from, int to, bool privileged) {
  AttributeErrors errors;
  // The names only go into messages, which the callback does not keep.
  attr_copy_fd("", from, "", to, privileged ? CopiedByAnyone : CopiedByAUser,
               &errors.context);
  return errors.first;
}

}  // namespace crcsmth
