#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <utility>

#include "dos/dos_name.h"
#include "failure/failure.h"
#include "host/attributes.h"
#include "host/files.h"
#include "host/host_files.h"

namespace crcsmth {
namespace {

[[noreturn]] void FailWithError(std::string_view action,
                                const std::string& path, int error) {
  Fail(std::string(action) + " " + path + ": " + std::strerror(error));
}

// A file descriptor that is closed when it goes.
class Handle {
 public:
  explicit Handle(int handle = -1) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  int get() const { return handle_; }
  bool valid() const { return handle_ >= 0; }
  int Release() { return std::exchange(handle_, -1); }
  void Reset(int handle) {
    Close();
    handle_ = handle;
  }
  // Closes it; the result is close()'s, 0 where nothing was open.
  int Close() { return valid() ? close(Release()) : 0; }

 private:
  int handle_;
};

int OpenRetrying(const std::string& path, int flags) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

struct stat StatOf(const Handle& file, const std::string& path) {
  struct stat info;
  if (fstat(file.get(), &info) != 0) FailWithError("stat", path, errno);
  return info;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Only a regular file is opened at all: opening a FIFO or a device can block
// or do something. The check is made again on what was opened.
void ExpectRegularFile(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) FailWithError("open", path, errno);
  if (!S_ISREG(info.st_mode)) Fail(path + ": not a regular file");
}

// The existing file that a replacement is to replace.
struct Target {
  Handle file;       // as the kernel opened it for writing
  struct stat info;  // of that file
  std::string path;  // the file's own path, beside which the new one goes
};

// Opens the existing file `path` as any writer would, so that the kernel
// follows links under every protection it applies (protected_symlinks in a
// sticky directory, for one) and asks whether the process may write it.
// Where `path` is a link, the file it reaches is the target, under its own
// path. Another run may replace the file meanwhile; then the new one is
// opened the same way.
void OpenExistingTarget(const std::string& path, Target& target) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    ExpectRegularFile(path);
    target.file.Reset(OpenRetrying(path, O_WRONLY));
    if (!target.file.valid()) FailWithError("write", path, errno);
    target.info = StatOf(target.file, path);
    if (!S_ISREG(target.info.st_mode)) Fail(path + ": not a regular file");
    // No write permission for anyone is DOS's read-only attribute, which
    // holds for root as well.
    if ((target.info.st_mode & 0222) == 0) {
      FailWithError("write", path, EACCES);
    }
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) FailWithError("resolve", path, errno);
    target.path = real;
    free(real);
    // The rename replaces whatever that path holds, so it must be the file
    // the kernel opened, not a link (nor a file put there since).
    struct stat named;
    if (lstat(target.path.c_str(), &named) == 0 &&
        SameFile(named, target.info)) {
      return;
    }
  }
  Fail(path + ": replaced again and again while it was opened");
}

// Holds back the signals that stop a run from the keyboard or from another
// process while a new file stands beside its target, so that no run leaves
// one behind; they take effect once it is renamed or gone.
class StopsHeld {
 public:
  StopsHeld() {
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      sigaddset(&stops, signal);
    }
    sigprocmask(SIG_BLOCK, &stops, &saved_);
  }
  ~StopsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  StopsHeld(const StopsHeld&) = delete;
  StopsHeld& operator=(const StopsHeld&) = delete;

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
    file_.Reset(mkostemps(name.data(), 4, O_CLOEXEC));
    if (!file_.valid()) {
      FailWithError("create a new file beside", target, errno);
    }
    path_ = std::move(name);
  }
  ~NewFile() {
    file_.Close();
    if (!path_.empty()) unlink(path_.c_str());
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Gives the file what the old one has, as far as the process may: owner
  // and group for root, the group for a member of it; the mode bits; the
  // ACLs and the other extended attributes.
  void TakeAttributesOf(const Target& old) {
    const uid_t owner =
        geteuid() == 0 ? old.info.st_uid : static_cast<uid_t>(-1);
    // Without the right to, the file stays the process's own, as any
    // editor's would.
    const int given = fchown(file_.get(), owner, old.info.st_gid);
    static_cast<void>(given);
    if (fchmod(file_.get(), old.info.st_mode & 07777) != 0) {
      FailWithError("set the mode of", path_, errno);
    }
    if (const int error = CopyAttributes(old.file.get(), file_.get())) {
      FailWithError("keep the attributes of " + old.path + " on", path_, error);
    }
  }

  // Gives the file the host's ordinary mode: 0666 less the umask.
  void TakeOrdinaryMode() {
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(file_.get(), 0666 & ~mask) != 0) {
      FailWithError("set the mode of", path_, errno);
    }
  }

  void Write(std::span<const std::byte> piece) {
    ssize_t written;
    do {
      written = write(file_.get(), piece.data(), piece.size());
    } while (written < 0 && errno == EINTR);
    if (written < 0) FailWithError("write", path_, errno);
    if (static_cast<std::size_t>(written) != piece.size()) {
      Fail("write " + path_ + ": fewer bytes stored than asked (disk full)");
    }
  }

  void Sync() {
    if (fsync(file_.get()) != 0) FailWithError("sync", path_, errno);
    if (file_.Close() != 0) FailWithError("close", path_, errno);
  }

  // Renames the file over `target`. REQUIRES: Sync().
  void RenameOver(const std::string& target) {
    if (rename(path_.c_str(), target.c_str()) != 0) {
      FailWithError("rename over " + target + ":", path_, errno);
    }
    path_.clear();
  }

 private:
  Handle file_;
  std::string path_;
};

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Once the rename is done, every reader sees the new file; a failed sync of
// the directory changes nothing of that, so it is not a failure.
void SyncDirectory(const std::string& directory) {
  const Handle fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) fsync(fd.get());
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
  const std::string exact = JoinPath(directory, part);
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
      found = JoinPath(directory, entry->d_name);
      if (several) break;
    }
  }
  const int error = errno;
  closedir(listing);
  if (error != 0) FailWithError("list", listed, error);
  if (several) Fail(exact + ": several names match, differing in case only");
  return found;
}

bool PathExists(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) == 0) return true;
  if (errno != ENOENT) FailWithError("look up", path, errno);
  return false;
}

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

bool IsDeviceName(std::string_view) { return false; }

std::intptr_t OpenForReading(const std::string& path) {
  ExpectRegularFile(path);
  Handle file(OpenRetrying(path, O_RDONLY));
  if (!file.valid()) FailWithError("open", path, errno);
  if (!S_ISREG(StatOf(file, path).st_mode)) {
    Fail(path + ": not a regular file");
  }
  return file.Release();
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
  const long deadline = MillisecondsNow() + kLockWaitMilliseconds;
  for (;;) {
    const std::string path = FindExisting(name, NameRule::kDos);
    Handle file(static_cast<int>(OpenForReading(path)));
    while (flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) FailWithError("lock", path, errno);
      if (MillisecondsNow() >= deadline) {
        Fail(path + ": still locked by another edit");
      }
      Pause(10);
    }
    // While this run waited, the holder may have replaced the file: then the
    // locked one is the old file, no longer under its name.
    struct stat named;
    if (stat(path.c_str(), &named) == 0 &&
        SameFile(named, StatOf(file, path))) {
      handle_ = file.Release();
      return;
    }
  }
}

FileHold::~FileHold() { close(static_cast<int>(handle_)); }

void ReplaceWholeFile(std::string_view name,
                      std::initializer_list<std::span<const std::byte>> pieces,
                      const InputFile* source, NameRule rule) {
  const Location location = Locate(name, rule);
  Target old;
  if (location.exists) {
    OpenExistingTarget(location.path, old);
    if (source != nullptr) {
      struct stat read;
      if (fstat(static_cast<int>(source->handle_), &read) != 0 ||
          SameFile(read, old.info)) {
        Fail(old.path + ": the file being read, which is never replaced");
      }
    }
  }
  const std::string& target = location.exists ? old.path : location.path;
  const StopsHeld stops_held;
  NewFile file(target);
  if (location.exists) {
    file.TakeAttributesOf(old);
  } else {
    file.TakeOrdinaryMode();
  }
  for (const std::span<const std::byte> piece : pieces) file.Write(piece);
  file.Sync();
  // Should another run have replaced the target since, this one's file
  // replaces that one's whole: the last to finish wins.
  file.RenameOver(target);
  SyncDirectory(DirectoryOf(target));
}

}  // namespace crcsmth
