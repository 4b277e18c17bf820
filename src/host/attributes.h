#ifndef CRCSMTH_HOST_ATTRIBUTES_H_
#define CRCSMTH_HOST_ATTRIBUTES_H_

namespace crcsmth {

// Copies the ACLs (with the permission bits they govern) and the other
// extended attributes of the open file `from` to the open file `to`. An
// attribute that the file system cannot hold is lost without a word.
// Returns 0, or the first error that the file system could have avoided.
int CopyAttributes(int from, int to);

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_ATTRIBUTES_H_
