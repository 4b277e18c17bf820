#ifndef CRCSMTH_HOST_HOST_FILES_H_
#define CRCSMTH_HOST_HOST_FILES_H_

// What each host's files_<host>.cc and names_<host>.cc give the look-up that
// files.cc states once for both. Paths here are the host's text: UTF-8 on
// Windows, the bytes as they are elsewhere. A name the program formed is in
// the program's own bytes (on Windows, of the console's code page) until
// HostName makes it the host's text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dos/dos_name.h"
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

// `dos_bytes`, a name or part of one that the program formed, as the host's
// text. Raises a Failure where the bytes are no text of their code page.
std::string HostName(std::string_view dos_bytes);

// `host_name`, a file's own name in the host's text, as the bytes the game
// sees. Raises a Failure where a character has none ("the name has a
// character the game cannot show: ..."). REQUIRES: no separator in it.
std::string DosName(std::string_view host_name);

// For a name that begins with two separators: the share that its first two
// directory parts name (the server and the share, as the host's text), where
// the host has network paths; its look-up begins there, since a server's
// shares cannot be listed. Elsewhere nullopt, and the name is absolute like
// any other. Raises a Failure where a server or share is missing.
std::optional<std::string> NetworkShare(const DosPath& dos);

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

// Raises a Failure where the directory of `path` holds several entries
// that equal its last part when a to z are taken as A to Z, where the host
// itself would take one for the other (Windows); nothing elsewhere.
void ExpectNoLookAlike(const std::string& path);

// Whether something of that path exists; raises a Failure where the host
// cannot tell.
bool PathExists(const std::string& path);

// The identity of the existing file at `path`, following links; nullopt
// where none is there.
std::optional<FileIdentity> IdentityOfPath(const std::string& path);

// Whether the host takes `own_name`, in the host's text, for a device
// rather than a file.
bool IsDeviceName(std::string_view own_name);

// Opens the regular file `path` for reading only, without blocking; raises a
// Failure for anything else. The result is the host's own handle.
std::intptr_t OpenForReading(const std::string& path);

// How long a run waits for another run's lock on a file before it fails.
inline constexpr int kLockWaitMilliseconds = 10000;

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_HOST_FILES_H_
