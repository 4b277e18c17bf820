#ifndef CRCSMTH_HOST_HOST_FILES_H_
#define CRCSMTH_HOST_HOST_FILES_H_

// What each host's files_<host>.cc gives the look-up that files.cc states
// once for both. Paths here are the program's own bytes; a host that speaks
// another encoding converts them at its own calls.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/files.h"

namespace crcsmth {

// Where a name the program formed lies on the host.
struct Location {
  std::string path;  // the host's path of the file, or where to create it
  bool exists;
};

// Follows the name's parts one by one (see files.h), or for a host name takes
// it as it is. Raises a Failure when the name breaks the 8.3 rule, names a
// device, or a directory is missing.
Location Locate(std::string_view name, NameRule rule);

// The host's path of the existing file `name`; raises a Failure if none.
std::string FindExisting(std::string_view name, NameRule rule);

// Host calls under Locate.

// The path of the root directory, for a name that begins with a separator.
std::string RootDirectory();

// `part` inside `directory` ("" for the current one).
std::string JoinPath(const std::string& directory, std::string_view part);

// The entry of `directory` that `part` names, where there is one: the only
// one that equals it when a to z are taken as A to Z. Raises a Failure where
// several do, the exact name among them or not, or the directory cannot be
// read.
std::optional<std::string> FindEntry(const std::string& directory,
                                     std::string_view part);

// Whether something of that path exists; raises a Failure where the host
// cannot tell.
bool PathExists(const std::string& path);

// The identity of the existing file at `path`, following links; nullopt
// where none is there.
std::optional<FileIdentity> IdentityOfPath(const std::string& path);

// Whether the host takes `own_name` for a device rather than a file.
bool IsDeviceName(std::string_view own_name);

// Opens the regular file `path` for reading only, without blocking; raises a
// Failure for anything else. The result is the host's own handle.
std::intptr_t OpenForReading(const std::string& path);

// How long a run waits for another run's lock on a file before it fails.
inline constexpr int kLockWaitMilliseconds = 10000;

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_HOST_FILES_H_
