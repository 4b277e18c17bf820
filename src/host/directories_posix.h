#ifndef CRCSMTH_HOST_DIRECTORIES_POSIX_H_
#define CRCSMTH_HOST_DIRECTORIES_POSIX_H_

// Directories held open, so that once a directory has been checked no swap
// of another one on its path can move what is done there.

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/handle_posix.h"

namespace crcsmth {

// An entry of a directory held open: where a file is, or is to be.
struct Place {
  Handle directory;
  std::string name;
};

// The directory `path` ("" for the current one) as the run holds it: opened
// at its first use from the run's handle of the directory that holds it, so
// that the kernel follows each link on the way under its own protections,
// and held to the end of the run. Every later step of the run in that
// directory (a look-up, a read, a check, a new file, a rename, a sync) goes
// through this one handle, so no swap of a directory on the path meanwhile
// can move it elsewhere. Empty and "." parts are the directory they stand
// in. Raises a Failure, naming the part, where a directory is missing or
// cannot be entered.
int RunDirectory(const std::string& path);

// The run's handle of the directory `path` (as RunDirectory), or -1 with
// errno telling why where it cannot be reached.
int RunDirectoryOrError(const std::string& path);

// The place of `path`: a second handle of the run's handle of the directory
// that holds its last part (RunDirectory), and the name of that part.
Place PlaceOf(const std::string& path);

// `path`'s directory, as RunDirectory takes it, and its last part.
std::pair<std::string, std::string> SplitPath(const std::string& path);

// The entry of the directory `directory` that equals `part` when a to z are
// taken as A to Z, where there is one. Raises a Failure where several do,
// one of them the exact name or not. A directory that may be searched but
// not read gives only the exact name.
std::optional<std::string> FindEntryIn(int directory, std::string_view part);

// Where the link at `link` ends, each link on the way read and followed
// from the handle of the directory that holds it: the directory that holds
// the last entry, and its name. Nothing where the way changed meanwhile or
// cannot be followed.
std::optional<Place> FollowLinks(const Place& link);

// Whether the kernel's fs.protected_regular forbids opening the existing
// file `file`, held in `directory`, as a writer that may create it would:
// a file in a sticky directory that belongs neither to the process nor to
// the directory's owner (level 1: world-writable directories; 2:
// group-writable ones too).
bool ProtectedInStickyDirectory(int directory, const struct stat& file);

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_DIRECTORIES_POSIX_H_
