#ifndef CRCSMTH_HOST_ATTRIBUTES_H_
#define CRCSMTH_HOST_ATTRIBUTES_H_

#include <sys/stat.h>
#include <sys/types.h>

namespace crcsmth {

// What a replacement carries over from the old file, open as `from`, to the
// new one, open as `to`. What the file system cannot hold (a FAT file
// system has no modes, ACLs or attributes) is left out without a word, as
// cp leaves it out. Each returns 0, or the first error that the file system
// could have avoided.

// Gives `to` the permission bits `mode` (set-ID and sticky bits among them)
// and the ACL of `from`. Where `limit_group`, the owning group gets no more
// than everyone else: the ACL's group:: entry, which without further
// entries is the mode's group bits, is cut down to the other:: entry; named
// entries and the mask stay as they are.
int CopyPermissions(int from, int to, mode_t mode, bool limit_group);

// The mode with the group's bits cut down to the others' bits.
inline mode_t WithGroupLimited(mode_t mode) {
  const mode_t others_as_group = static_cast<mode_t>((mode & S_IRWXO) << 3);
  return static_cast<mode_t>(mode & ~(S_IRWXG & ~others_as_group));
}

// Copies the extended attributes other than ACLs. A privileged process
// copies every one that a copy of a file takes, except the file
// capabilities (security.capability); any other copies only the "user."
// ones, and leaves "security." and "trusted." to the system.
int CopyExtendedAttributes(int from, int to, bool privileged);

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_ATTRIBUTES_H_
