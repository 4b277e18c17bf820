#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <optional>
#include <utility>

#include "failure/failure.h"
#include "host/directories_posix.h"
#include "host/files.h"
#include "host/handle_posix.h"
#include "host/host_files.h"
#include "host/new_file_posix.h"

namespace crcsmth {
namespace {

// Opens a file without blocking: opening a FIFO or a device can block or do
// something, so only a regular file is opened at all, and the check is
// made again on what was opened.
int OpenFile(int directory, const char* name, int flags) {
  return OpenAt(directory, name, flags | O_NONBLOCK);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsLinkAt(int directory, const char* name) {
  struct stat info;
  return fstatat(directory, name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISLNK(info.st_mode);
}

// Why the file `name` in `directory` (the current one: AT_FDCWD) could not
// be looked at or opened.
[[noreturn]] void FailToOpen(int directory, const char* name, int error,
                             std::string_view action) {
  if (error == ENOENT && IsLinkAt(directory, name)) {
    Fail("a link that leads to no file");
  }
  if (error == ENOENT) Fail(kNoSuchFile);
  if (error == EACCES || error == EPERM) Fail("permission denied");
  if (error == EISDIR) Fail("a directory, not a file");
  if (error == ENXIO) Fail("a device or a socket, not a file");
  FailBecause(action, error);
}

// Only a regular file is read or replaced; anything else is said for what
// it is.
void ExpectRegularFile(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return;
  if (S_ISDIR(info.st_mode)) Fail("a directory, not a file");
  if (S_ISFIFO(info.st_mode)) Fail("a FIFO (a named pipe), not a file");
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
    Fail("a device, not a file");
  }
  if (S_ISSOCK(info.st_mode)) Fail("a socket, not a file");
  Fail("not a regular file");
}

// A target must be a regular file that someone may write: no write
// permission for anyone is DOS's read-only attribute, which holds for root
// as well.
void ExpectWritableRegularFile(const struct stat& info) {
  ExpectRegularFile(info);
  if ((info.st_mode & 0222) == 0) Fail("the file is read-only");
}

FileIdentity IdentityOfStat(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev),
          static_cast<std::uint64_t>(info.st_ino)};
}

// Whether the entry of `place` is the file `info` describes, and not a link
// to it nor a file put there since.
bool StillHolds(const Place& place, const struct stat& info) {
  struct stat held;
  return fstatat(place.directory.get(), place.name.c_str(), &held,
                 AT_SYMLINK_NOFOLLOW) == 0 &&
         SameFile(held, info);
}

// Whether the process may write the open file `file`, which `name` in
// `directory` reaches, asked without opening it for writing: an open for
// writing tells every watcher of the file that it was written when it is
// closed, though nothing changed. Sets errno where not.
bool MayWrite(int file, int directory, const char* name) {
#ifdef SYS_faccessat2
  if (syscall(SYS_faccessat2, file, "", W_OK, AT_EACCESS | AT_EMPTY_PATH) ==
      0) {
    return true;
  }
  if (errno != ENOSYS && errno != EINVAL) return false;
#endif
  // A kernel without faccessat2 asks by the name, as the C library can.
  return faccessat(directory, name, W_OK, AT_EACCESS) == 0;
}

// The existing file that a replacement is to replace.
struct Target {
  Handle file;       // the file, open for reading (so its watchers see no
                     // write), or where it may not be read, for writing
  struct stat info;  // of that file
  Place place;       // the file's own directory and name there
};

// Opens the file that `name` in `directory` reaches, as a writer would
// reach it, and learns what it is; where it may be read, for reading only.
// Invalid where the open fails, errno telling why.
Handle OpenReached(int directory, const char* name) {
  Handle file(OpenFile(directory, name, O_RDONLY));
  if (file.valid() || errno != EACCES) return file;
  return Handle(OpenFile(directory, name, O_WRONLY));
}

// Opens the existing file in `place` as any writer would reach it, so that
// the kernel follows links under every protection it applies
// (protected_symlinks in a sticky directory, for one), and asks whether the
// process may write it. Then the directory that holds the file it opened,
// under that very name, is held: where `place` is a link, the file it
// reaches, in its own directory. Another run may replace the file
// meanwhile; then the new one is opened the same way. False where there is
// no file (any more).
bool OpenExistingTarget(const Place& place, Target& target) {
  const int directory = place.directory.get();
  const char* name = place.name.c_str();
  for (int attempt = 0; attempt < 100; ++attempt) {
    struct stat named;
    if (fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) return false;
      FailBecause("look it up", errno);
    }
    struct stat reached;
    if (fstatat(directory, name, &reached, 0) != 0) {
      if (errno == ENOENT && !S_ISLNK(named.st_mode)) continue;
      FailToOpen(directory, name, errno, "open it");
    }
    // Before the open, which for a FIFO could block; and again after it.
    ExpectWritableRegularFile(reached);
    target.file = OpenReached(directory, name);
    if (!target.file.valid()) {
      if (errno == ENOENT && !S_ISLNK(named.st_mode)) continue;
      FailToOpen(directory, name, errno, "open it");
    }
    if (fstat(target.file.get(), &target.info) != 0) {
      FailBecause("look at it", errno);
    }
    ExpectWritableRegularFile(target.info);
    if (!MayWrite(target.file.get(), directory, name)) {
      FailToOpen(directory, name, errno, "open it for writing");
    }
    std::optional<Place> holder =
        S_ISLNK(named.st_mode) ? FollowLinks(place)
                               : std::optional<Place>(Place{
                                     Duplicate(place.directory.get()), name});
    // The rename replaces whatever that name holds, so it must be the file
    // the kernel opened, not a link (nor a file put there since).
    if (holder && holder->directory.valid() &&
        StillHolds(*holder, target.info)) {
      target.place = std::move(*holder);
      return true;
    }
  }
  Fail("it was replaced again and again while it was opened");
}

// Raises a Failure where the existing file `old` may not be replaced: it is
// `source`, the file being read; another user's file that the kernel
// protects in a sticky directory; or one that `check` refuses.
void ExpectReplaceable(const Target& old, const Replacing& how) {
  if (how.source != nullptr &&
      how.source->Identity() == IdentityOfStat(old.info)) {
    Fail("it is the file being read, which is never replaced");
  }
  if (ProtectedInStickyDirectory(old.place.directory.get(), old.info)) {
    Fail("permission denied: another user's file in a sticky directory");
  }
  if (how.check) {
    const InputFile existing(Duplicate(old.file.get()).Release());
    how.check(existing);
  }
}

void Pause(long milliseconds) {
  timespec pause{0, milliseconds * 1000000};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

long MillisecondsNow() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

std::string RootDirectory() { return "/"; }

std::string JoinPath(const std::string& directory, std::string_view part) {
  if (directory.empty()) return std::string(part);
  if (directory.back() == '/') return directory + std::string(part);
  return directory + "/" + std::string(part);
}

std::optional<std::string> FindEntry(const std::string& directory,
                                     std::string_view part) {
  std::optional<std::string> found = FindEntryIn(RunDirectory(directory), part);
  if (found) return JoinPath(directory, *found);
  return std::nullopt;
}

bool PathExists(const std::string& path) {
  const auto [directory, name] = SplitPath(path);
  const int held = RunDirectoryOrError(directory);
  if (held < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;
    FailBecause("look it up", errno);
  }
  struct stat info;
  if (fstatat(held, name.empty() ? "." : name.c_str(), &info,
              AT_SYMLINK_NOFOLLOW) == 0) {
    return true;
  }
  if (errno != ENOENT) FailBecause("look it up", errno);
  return false;
}

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  const Place place = PlaceOf(path);
  struct stat info;
  if (fstatat(place.directory.get(), place.name.c_str(), &info, 0) != 0) {
    return std::nullopt;
  }
  return IdentityOfStat(info);
}

bool IsDeviceName(std::string_view) { return false; }

std::vector<std::string> FileNamesIn(std::string_view folder) {
  const int directory = RunDirectory(std::string(folder));
  Handle listed(OpenAt(directory, ".", O_RDONLY | O_DIRECTORY));
  if (!listed.valid()) FailBecause("list it", errno);
  DIR* listing = fdopendir(listed.get());
  if (listing == nullptr) FailBecause("list it", errno);
  listed.Release();
  std::vector<std::string> names;
  for (const dirent* entry; (entry = readdir(listing)) != nullptr;) {
    struct stat info;
    if (fstatat(dirfd(listing), entry->d_name, &info, 0) == 0 &&
        S_ISREG(info.st_mode)) {
      names.emplace_back(entry->d_name);
    }
  }
  closedir(listing);
  return names;
}

std::intptr_t OpenForReading(const std::string& path) {
  const Place place = PlaceOf(path);
  const int directory = place.directory.get();
  const char* name = place.name.c_str();
  struct stat info;
  if (fstatat(directory, name, &info, 0) != 0) {
    FailToOpen(directory, name, errno, "open it");
  }
  ExpectRegularFile(info);
  Handle file(OpenFile(directory, name, O_RDONLY));
  if (!file.valid()) FailToOpen(directory, name, errno, "open it");
  if (fstat(file.get(), &info) != 0) FailBecause("look at it", errno);
  ExpectRegularFile(info);
  return file.Release();
}

InputFile::~InputFile() {
  if (handle_ != kNoHandle) close(static_cast<int>(handle_));
}

std::int64_t InputFile::ModifiedTime() const {
  struct stat info;
  if (fstat(static_cast<int>(handle_), &info) != 0) {
    FailBecause("look at it", errno);
  }
  return static_cast<std::int64_t>(info.st_mtime);
}

FileIdentity InputFile::Identity() const {
  struct stat info;
  if (fstat(static_cast<int>(handle_), &info) != 0) {
    FailBecause("look at it", errno);
  }
  return IdentityOfStat(info);
}

std::uint64_t InputFile::Length() const {
  struct stat info;
  if (fstat(static_cast<int>(handle_), &info) != 0) {
    FailBecause("find its length", errno);
  }
  return static_cast<std::uint64_t>(info.st_size);
}

void InputFile::ReadAt(std::uint64_t offset, std::span<std::byte> bytes) const {
  while (!bytes.empty()) {
    const ssize_t got = pread(static_cast<int>(handle_), bytes.data(),
                              bytes.size(), static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) FailBecause("read it", errno);
    if (got == 0) Fail("past the end of the file");
    bytes = bytes.subspan(static_cast<std::size_t>(got));
    offset += static_cast<std::uint64_t>(got);
  }
}

FileHold::FileHold(std::string_view name) {
  const long deadline = MillisecondsNow() + kLockWaitMilliseconds;
  for (;;) {
    const std::string path = FindExisting(name, NameRule::kDos);
    Handle file(static_cast<int>(OpenForReading(path)));
    while (flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) FailBecause("lock it", errno);
      if (MillisecondsNow() >= deadline) Fail("still locked by another edit");
      Pause(10);
    }
    // While this run waited, the holder may have replaced the file: then the
    // locked one is the old file, no longer under its name.
    const Place place = PlaceOf(path);
    struct stat named;
    struct stat locked;
    if (fstatat(place.directory.get(), place.name.c_str(), &named, 0) == 0 &&
        fstat(file.get(), &locked) == 0 && SameFile(named, locked)) {
      handle_ = file.Release();
      return;
    }
  }
}

FileHold::~FileHold() { close(static_cast<int>(handle_)); }

void ReplaceWholeFileWith(std::string_view name, const PieceWriter& write,
                          const Replacing& how) {
  // From here on every step goes through the run's handle of the directory
  // that was looked in, never through the path again.
  Place place = PlaceOf(Locate(name, how.rule).path);
  // The file's own name as DOS looks it up, in the directory held.
  if (how.rule != NameRule::kHost) {
    if (std::optional<std::string> found =
            FindEntryIn(place.directory.get(), place.name)) {
      place.name = std::move(*found);
    }
  }
  // Where another file takes the name between the look and the rename, the
  // look is made again: a new target stays new, and a changed one is
  // checked again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    Target old;
    const bool exists = OpenExistingTarget(place, old);
    if (exists) ExpectReplaceable(old, how);
    const Place& target = exists ? old.place : place;
    const StopsHeld stops_held;
    // A new file is made as any program makes one, with the umask or the
    // directory's default ACL; a replacement starts private and then takes
    // the old file's permissions.
    NewFile file(target, exists ? 0600 : 0666);
    write([&](std::span<const std::byte> piece) { file.Write(piece); });
    // After the writes, which would clear set-ID bits for a user.
    if (exists) file.TakeAttributesOf(old.file.get(), old.info);
    file.Sync();
    if (exists ? StillHolds(target, old.info) && file.RenameOver()
               : file.RenameIntoEmptyName()) {
      return;
    }
  }
  Fail("other files took its name again and again while it was written");
}

}  // namespace crcsmth
