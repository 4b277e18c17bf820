// The look-up of a name the program formed, the same on every host; only
// the calls of host_files.h differ.
#include "host/files.h"

#include <utility>

#include "dos/dos_name.h"
#include "failure/failure.h"
#include "host/host_files.h"

namespace crcsmth {

// Turns a name into a host path and whether an entry is there, by one of three rules, and builds
// finding, identifying, opening and replacing a file on that answer. A missing last part is no
// failure here: FindExisting raises one, IdentityOf gives nullopt, and a replacement may create
// the file. Under the two DOS rules a missing directory does fail.
Location Locate(std::string_view name, NameRule rule) {
  if (rule == NameRule::kHost) {
    const std::string path(name);
    const std::size_t slash = path.find_last_of("/\\");
    const std::string own = path.substr(slash == path.npos ? 0 : slash + 1);
    if (own.empty()) Fail("not a file name");
    if (IsDeviceName(own)) Fail("the name of a device");
    ExpectNoLookAlike(path);
    return {path, PathExists(path)};
  }
  if (rule == NameRule::kDosFile) {
    // The directories as the host takes them; the own name as DOS does, in
    // the bytes the game sees.
    const std::size_t slash = name.find_last_of("/\\");
    const std::string own(name.substr(slash == name.npos ? 0 : slash + 1));
    // The separator stays with the directory: "maps/T1.LST" splits into "maps/" and "T1.LST", and
    // "/T1.LST" keeps "/" as its directory.
    const std::string directory(
        name.substr(0, slash == name.npos ? 0 : slash + 1));
    if (!FollowsDosRule(DosName(own))) Fail(kDosRuleReason);
    if (IsDeviceName(own)) Fail("the name of a device");
    if (!directory.empty() && !PathExists(directory)) {
      Fail("no such directory: " + directory);
    }
    if (std::optional<std::string> found = FindEntry(directory, own)) {
      return {std::move(*found), true};
    }
    return {JoinPath(directory, own), false};
  }
  const DosPath dos = ParseDosPath(name);
  const std::string file = HostName(dos.file);
  if (IsDeviceName(file)) Fail("the name of a device");
  std::string directory = dos.absolute ? RootDirectory() : "";
  std::size_t first = 0;
  if (dos.network) {
    if (std::optional<std::string> share = NetworkShare(dos)) {
      directory = std::move(*share);
      // The share stands for the first two directories, so the walk starts at the third.
      first = 2;
    }
  }
  // Each entry found, in its spelling on disk, is where the next part is looked up: GAME may match
  // "game", and DATA is then sought in there.
  for (std::size_t i = first; i < dos.directories.size(); ++i) {
    const std::string part = HostName(dos.directories[i]);
    std::optional<std::string> found = FindEntry(directory, part);
    if (!found) Fail("no such directory: " + part);
    directory = std::move(*found);
  }
  if (std::optional<std::string> found = FindEntry(directory, file)) {
    return {std::move(*found), true};
  }
  return {JoinPath(directory, file), false};
}

std::string FindExisting(std::string_view name, NameRule rule) {
  Location location = Locate(name, rule);
  if (!location.exists) Fail(kNoSuchFile);
  return std::move(location.path);
}

std::optional<FileIdentity> IdentityOf(std::string_view name, NameRule rule) {
  const Location location = Locate(name, rule);
  if (!location.exists) return std::nullopt;
  // Still nullopt where the file went after the look-up.
  return IdentityOfPath(location.path);
}

void ReplaceWholeFile(std::string_view name,
                      std::initializer_list<std::span<const std::byte>> pieces,
                      const Replacing& how) {
  // The capture copies only the list's view of its array, which lasts until the caller's call
  // ends; `write` may run again for another attempt until then.
  ReplaceWholeFileWith(
      name,
      [pieces](const std::function<void(std::span<const std::byte>)>& put) {
        for (const std::span<const std::byte> piece : pieces) put(piece);
      },
      how);
}

InputFile InputFile::Open(std::string_view name, NameRule rule) {
  return InputFile(OpenForReading(FindExisting(name, rule)));
}

}  // namespace crcsmth
