#ifndef CRCSMTH_HOST_NEW_FILE_POSIX_H_
#define CRCSMTH_HOST_NEW_FILE_POSIX_H_

#include <signal.h>
#include <sys/stat.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "host/directories_posix.h"
#include "host/handle_posix.h"

namespace crcsmth {

// Holds back every signal whose default action ends the process and that
// can be held (all but SIGKILL), from the keyboard or from another process,
// while a new file stands beside its target, so that no run leaves one
// behind; they take effect once it is renamed or gone. A crash of the
// program itself still ends it at once.
class StopsHeld {
 public:
  StopsHeld();
  ~StopsHeld();
  StopsHeld(const StopsHeld&) = delete;
  StopsHeld& operator=(const StopsHeld&) = delete;

 private:
  sigset_t saved_;
};

// The name of a new file beside the file `name`, made of it and `letters`
// so that it is plainly a temporary one. Where `shortened`, a name longer
// than what is added to it loses as many characters from its end: the
// result has no more characters (nor bytes) than `name`, so that it fits
// wherever that fits.
std::string TemporaryName(std::string_view name, std::string_view letters,
                          bool shortened);

// A new file beside `place`'s entry, in the same directory handle, under a
// name of its own that no other file has. It is removed when the object
// goes, unless it was renamed over the entry. Raises a Failure where it
// cannot be created.
class NewFile {
 public:
  // `mode` is asked of the kernel, which takes away the umask or applies
  // the directory's default ACL as for any new file.
  NewFile(const Place& place, mode_t mode);
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Gives the file what the old file `old` (open, described by `info`) has,
  // as far as the process may: owner and group for root, the group for a
  // member of it; the mode, with the owning group's rights cut down to
  // everyone else's where the group could not be kept; the ACLs and the
  // other extended attributes.
  void TakeAttributesOf(int old, const struct stat& info);

  // Writes `piece` in one write.
  void Write(std::span<const std::byte> piece);

  // Syncs the file to disk and closes it.
  void Sync();

  // Renames the file over the entry, whatever it holds now, and syncs the
  // directory. Returns true. REQUIRES: Sync().
  bool RenameOver();

  // Gives the file the entry's name where no other file has it, and syncs
  // the directory; false, leaving the file to go with the object, where
  // another has the name now. REQUIRES: Sync().
  bool RenameIntoEmptyName();

 private:
  // The file has the entry's name now.
  void Renamed();

  const Place& place_;
  Handle file_;
  std::string name_;
};

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_NEW_FILE_POSIX_H_
