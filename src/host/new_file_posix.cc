#include "host/new_file_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

#include "failure/failure.h"
#include "host/attributes.h"

namespace crcsmth {
namespace {

constexpr std::string_view kExtension = ".tmp";
constexpr std::size_t kLetterCount = 6;

// Six letters or digits that no other run is likely to pick.
std::string RandomLetters() {
  constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::uint8_t bytes[kLetterCount];
  if (getentropy(bytes, sizeof bytes) != 0) {
    // The name is made with O_EXCL, so a guessable one costs a retry only.
    static std::uint64_t counter = 0;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t seed = static_cast<std::uint64_t>(now.tv_nsec) ^
                         (static_cast<std::uint64_t>(getpid()) << 32) ^
                         ++counter;
    for (std::uint8_t& byte : bytes) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      byte = static_cast<std::uint8_t>(seed >> 56);
    }
  }
  std::string letters;
  for (const std::uint8_t byte : bytes) {
    letters += kAlphabet[byte % (sizeof kAlphabet - 1)];
  }
  return letters;
}

// `name` without its last `count` characters: a UTF-8 sequence counts as
// one, any other byte as one, so the cut never splits a character.
std::string_view WithoutLastCharacters(std::string_view name,
                                       std::size_t count) {
  std::size_t end = name.size();
  for (; count > 0 && end > 0; --count) {
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 &&
           (static_cast<unsigned char>(name[start]) & 0xC0) == 0x80) {
      --start;
    }
    if ((static_cast<unsigned char>(name[start]) & 0xC0) != 0xC0) {
      start = end - 1;
    }
    end = start;
  }
  return name.substr(0, end);
}

// Whether `error`, from fchown, means that the file system or its server
// keeps no such owner or group (a FAT file system, a server that maps root
// to nobody, an owner that a user namespace cannot map), as cp takes it;
// any other error is a failure.
bool KeepsNoSuchOwner(int error) {
  return error == EPERM || error == EINVAL || error == ENOSYS ||
         error == ENOTSUP || error == EOPNOTSUPP;
}

// renameat2 with RENAME_NOREPLACE: the result and errno are its own, EINVAL
// or ENOSYS where the file system or the kernel cannot.
int RenameNoReplace(int directory, const char* from, const char* to) {
#ifdef SYS_renameat2
  return static_cast<int>(
      syscall(SYS_renameat2, directory, from, directory, to, 1u << 0));
#else
  errno = ENOSYS;
  return -1;
#endif
}

}  // namespace

StopsHeld::StopsHeld() {
  sigset_t stops;
  sigfillset(&stops);
  // Those whose default action is not to end the process go on as ever.
  for (const int signal : {SIGCHLD, SIGCONT, SIGURG, SIGWINCH, SIGTSTP, SIGTTIN,
                           SIGTTOU, SIGKILL, SIGSTOP}) {
    sigdelset(&stops, signal);
  }
  sigprocmask(SIG_BLOCK, &stops, &saved_);
}

StopsHeld::~StopsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }

std::string TemporaryName(std::string_view name, std::string_view letters,
                          bool shortened) {
  const std::size_t added = 1 + letters.size() + kExtension.size();
  std::string result(shortened ? WithoutLastCharacters(name, added) : name);
  result += '.';
  result += letters;
  result += kExtension;
  return result;
}

NewFile::NewFile(const Place& place, mode_t mode) : place_(place) {
  const int directory = place.directory.get();
  const long longest = fpathconf(directory, _PC_NAME_MAX);
  bool shortened =
      longest > 0 && place.name.size() + 1 + kLetterCount + kExtension.size() >
                         static_cast<std::size_t>(longest);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryName(place.name, RandomLetters(), shortened);
    file_.Reset(
        OpenAt(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode));
    if (file_.valid()) {
      name_ = std::move(name);
      return;
    }
    if (errno == ENAMETOOLONG && !shortened) {
      shortened = true;
    } else if (errno != EEXIST) {
      FailBecause("create a new file beside it", errno);
    }
  }
  Fail("cannot create a new file beside it: every name tried was taken");
}

NewFile::~NewFile() {
  file_.Close();
  if (!name_.empty()) unlinkat(place_.directory.get(), name_.c_str(), 0);
}

void NewFile::TakeAttributesOf(int old, const struct stat& info) {
  const bool privileged = geteuid() == 0;
  // Without the right to, the file stays the process's own, as any
  // editor's would; a file system without owners keeps none.
  const uid_t owner = privileged ? info.st_uid : static_cast<uid_t>(-1);
  if (fchown(file_.get(), owner, info.st_gid) != 0 &&
      !KeepsNoSuchOwner(errno)) {
    FailBecause("keep its owner and group", errno);
  }
  struct stat now;
  if (fstat(file_.get(), &now) != 0) FailBecause("keep its permissions", errno);
  // Set after the owner, whose change clears the set-ID bits.
  if (const int error = CopyPermissions(old, file_.get(), info.st_mode & 07777,
                                        now.st_gid != info.st_gid)) {
    FailBecause("keep its permissions", error);
  }
  if (const int error = CopyExtendedAttributes(old, file_.get(), privileged)) {
    FailBecause("keep its extended attributes", error);
  }
}

void NewFile::Write(std::span<const std::byte> piece) {
  ssize_t written;
  do {
    written = write(file_.get(), piece.data(), piece.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) FailBecause("write it", errno);
  if (static_cast<std::size_t>(written) != piece.size()) {
    Fail("the disk is full");
  }
}

void NewFile::Sync() {
  if (fsync(file_.get()) != 0) FailBecause("sync it to disk", errno);
  if (file_.Close() != 0) FailBecause("write it", errno);
}

bool NewFile::RenameOver() {
  const int directory = place_.directory.get();
  if (renameat(directory, name_.c_str(), directory, place_.name.c_str()) != 0) {
    FailBecause("rename the new file over it", errno);
  }
  Renamed();
  return true;
}

bool NewFile::RenameIntoEmptyName() {
  const int directory = place_.directory.get();
  const char* name = place_.name.c_str();
  if (RenameNoReplace(directory, name_.c_str(), name) == 0) {
    Renamed();
    return true;
  }
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
    FailBecause("rename the new file into its place", errno);
  }
  // A file system that cannot rename so may still link: a link fails
  // where the name is taken.
  if (linkat(directory, name_.c_str(), directory, name, 0) == 0) {
    unlinkat(directory, name_.c_str(), 0);
    Renamed();
    return true;
  }
  if (errno == EEXIST) return false;
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP &&
      errno != EMLINK) {
    FailBecause("link the new file into its place", errno);
  }
  // One that can do neither (FAT, say) is asked just before the rename.
  struct stat there;
  if (fstatat(directory, name, &there, AT_SYMLINK_NOFOLLOW) == 0) return false;
  if (errno != ENOENT) FailBecause("look it up", errno);
  return RenameOver();
}

void NewFile::Renamed() {
  name_.clear();
  // Once the rename is done, every reader sees the new file; a failed sync
  // of the directory changes nothing of that, so it is not a failure (nor
  // is a directory that could only be opened to pass through).
  fsync(place_.directory.get());
}

}  // namespace crcsmth
