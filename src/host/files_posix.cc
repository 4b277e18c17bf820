#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>

#include "failure/failure.h"
#include "host/dos_name.h"
#include "host/files.h"

namespace crcsmth {
namespace {

[[noreturn]] void FailWithError(std::string_view action,
                                const std::string& path, int error) {
  Fail(std::string(action) + " " + path + ": " + std::strerror(error));
}

std::string Join(const std::string& directory, std::string_view part) {
  if (directory.empty()) return std::string(part);
  if (directory.back() == '/') return directory + std::string(part);
  return directory + "/" + std::string(part);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperCaseLetter(a[i]) != UpperCaseLetter(b[i])) return false;
  }
  return true;
}

// The entry of `directory` ("" for the current one) that `part` names: the
// exact one, else the only one that differs in case alone.
std::optional<std::string> FindEntry(const std::string& directory,
                                     std::string_view part) {
  const std::string exact = Join(directory, part);
  struct stat info;
  if (lstat(exact.c_str(), &info) == 0) return exact;
  if (errno != ENOENT) FailWithError("look up", exact, errno);

  const std::string listed = directory.empty() ? "." : directory;
  DIR* listing = opendir(listed.c_str());
  if (listing == nullptr) FailWithError("list", listed, errno);
  std::optional<std::string> found;
  bool several = false;
  errno = 0;
  while (const dirent* entry = readdir(listing)) {
    if (EqualIgnoringCase(entry->d_name, part)) {
      several = found.has_value();
      found = Join(directory, entry->d_name);
      if (several) break;
    }
  }
  const int error = errno;
  closedir(listing);
  if (error != 0) FailWithError("list", listed, error);
  if (several) Fail(exact + ": several names match, differing in case only");
  return found;
}

struct Location {
  std::string path;  // the host's path of the file, or where to create it
  bool exists;
};

Location Locate(std::string_view name) {
  const DosPath dos = ParseDosPath(name);
  std::string directory = dos.absolute ? "/" : "";
  for (const std::string& part : dos.directories) {
    std::optional<std::string> found = FindEntry(directory, part);
    if (!found) Fail(Join(directory, part) + ": no such directory");
    directory = std::move(*found);
  }
  if (std::optional<std::string> found = FindEntry(directory, dos.file)) {
    return {std::move(*found), true};
  }
  return {Join(directory, dos.file), false};
}

int OpenForReading(const std::string& path) {
  struct stat info;
  // Only a regular file is opened at all: opening a FIFO or a device can
  // block or do something.
  if (stat(path.c_str(), &info) != 0) FailWithError("open", path, errno);
  if (!S_ISREG(info.st_mode)) Fail(path + ": not a regular file");
  int fd;
  do {
    fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) FailWithError("open", path, errno);
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    Fail(path + ": not a regular file");
  }
  return fd;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Holds back the signals that stop a run from the keyboard or from another
// process while a new file stands beside its target, so that no run leaves
// one behind; they take effect once it is renamed or gone.
class StopSignalsHeld {
 public:
  StopSignalsHeld() {
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      sigaddset(&stops, signal);
    }
    sigprocmask(SIG_BLOCK, &stops, &saved_);
  }
  ~StopSignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

// A new file beside `target`, created under a name of its own that no other
// file has. It is removed when the object goes, unless it was renamed over
// the target.
class NewFile {
 public:
  explicit NewFile(const std::string& target) {
    std::string name = target + ".XXXXXX.tmp";
    fd_ = mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd_ < 0) FailWithError("create a new file beside", target, errno);
    path_ = std::move(name);
  }
  ~NewFile() {
    if (fd_ >= 0) close(fd_);
    if (!path_.empty()) unlink(path_.c_str());
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Gives the file the owner and mode of `old`, as far as the process may.
  void TakeOwnerAndMode(const struct stat& old) {
    if (old.st_uid != geteuid() || old.st_gid != getegid()) {
      // Only a privileged process may give a file away; otherwise the new
      // file stays the process's own, as any editor's would.
      const int given = fchown(fd_, old.st_uid, old.st_gid);
      static_cast<void>(given);
    }
    if (fchmod(fd_, old.st_mode & 07777) != 0) {
      FailWithError("set the mode of", path_, errno);
    }
  }

  // Gives the file the host's ordinary mode: 0666 less the umask.
  void TakeOrdinaryMode() {
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd_, 0666 & ~mask) != 0) {
      FailWithError("set the mode of", path_, errno);
    }
  }

  void Write(std::span<const std::byte> piece) {
    ssize_t written;
    do {
      written = write(fd_, piece.data(), piece.size());
    } while (written < 0 && errno == EINTR);
    if (written < 0) FailWithError("write", path_, errno);
    if (static_cast<std::size_t>(written) != piece.size()) {
      Fail("write " + path_ + ": fewer bytes stored than asked (disk full)");
    }
  }

  // Syncs the file and renames it over `target`.
  void Commit(const std::string& target) {
    if (fsync(fd_) != 0) FailWithError("sync", path_, errno);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) FailWithError("close", path_, errno);
    if (rename(path_.c_str(), target.c_str()) != 0) {
      FailWithError("rename over " + target + ":", path_, errno);
    }
    path_.clear();
  }

 private:
  int fd_ = -1;
  std::string path_;
};

// Once the rename is done, every reader sees the new file; a failed sync of
// the directory changes nothing of that, so it is not a failure.
void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The host's path of the existing file `name`.
std::string FindExisting(std::string_view name) {
  Location location = Locate(name);
  if (!location.exists) Fail(location.path + ": no such file");
  return std::move(location.path);
}

}  // namespace

InputFile InputFile::Open(std::string_view name) {
  std::string path = FindExisting(name);
  const int fd = OpenForReading(path);
  return InputFile(fd, std::move(path));
}

InputFile::~InputFile() { close(static_cast<int>(handle_)); }

std::uint64_t InputFile::Length() const {
  struct stat info;
  if (fstat(static_cast<int>(handle_), &info) != 0) {
    FailWithError("find the length of", path_, errno);
  }
  return static_cast<std::uint64_t>(info.st_size);
}

void InputFile::ReadAt(std::uint64_t offset, std::span<std::byte> bytes) const {
  while (!bytes.empty()) {
    const ssize_t got = pread(static_cast<int>(handle_), bytes.data(),
                              bytes.size(), static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) FailWithError("read", path_, errno);
    if (got == 0) Fail("read " + path_ + ": past the end of the file");
    bytes = bytes.subspan(static_cast<std::size_t>(got));
    offset += static_cast<std::uint64_t>(got);
  }
}

FileHold::FileHold(std::string_view name) {
  for (;;) {
    const std::string path = FindExisting(name);
    const int fd = OpenForReading(path);
    int result;
    while ((result = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // While this run waited, the holder may have replaced the file: then the
    // held one is the old file, no longer under its name.
    struct stat held;
    struct stat named;
    if (result == 0 && fstat(fd, &held) == 0 &&
        stat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino) {
      handle_ = fd;
      return;
    }
    const int error = errno;
    close(fd);
    if (result != 0) FailWithError("hold", path, error);
  }
}

FileHold::~FileHold() { close(static_cast<int>(handle_)); }

void ReplaceWholeFile(
    std::string_view name,
    std::initializer_list<std::span<const std::byte>> pieces) {
  const Location location = Locate(name);
  std::string target = location.path;
  struct stat old;
  if (location.exists) {
    char* real = realpath(location.path.c_str(), nullptr);
    if (real == nullptr) FailWithError("resolve", location.path, errno);
    target = real;
    free(real);
    if (stat(target.c_str(), &old) != 0) FailWithError("stat", target, errno);
    if (!S_ISREG(old.st_mode)) Fail(target + ": not a regular file");
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      FailWithError("write", target, errno);
    }
  }
  const StopSignalsHeld signals_held;
  NewFile file(target);
  if (location.exists) {
    file.TakeOwnerAndMode(old);
  } else {
    file.TakeOrdinaryMode();
  }
  for (const std::span<const std::byte> piece : pieces) file.Write(piece);
  file.Commit(target);
  SyncDirectory(DirectoryOf(target));
}

}  // namespace crcsmth
