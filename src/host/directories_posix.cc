#include "host/directories_posix.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <compare>
#include <map>
#include <utility>
#include <vector>

#include "dos/dos_name.h"
#include "failure/failure.h"

namespace crcsmth {
namespace {

// Opens a directory only to pass through it or to act inside it: that needs
// the right to search its parent, not to read it.
#ifdef O_PATH
constexpr int kPassage = O_PATH;
#else
constexpr int kPassage = O_RDONLY;
#endif

// Opens the directory `name` inside `at`: for reading where the process
// may (so that it can be listed and synced), else only to pass through.
Handle OpenDirectory(int at, const char* name) {
  Handle readable(OpenAt(at, name, O_RDONLY | O_DIRECTORY));
  if (readable.valid() || errno != EACCES) return readable;
  return Handle(OpenAt(at, name, kPassage | O_DIRECTORY));
}

// What tells the run's directories apart: a relative path is the current
// directory's, by its identity, then the path's parts that enter a
// directory, each after a separator.
struct DirectoryKey {
  bool absolute;
  dev_t current_device;
  ino_t current_file;
  std::string parts;
  friend auto operator<=>(const DirectoryKey&, const DirectoryKey&) = default;
};

// Every directory the run has entered, held to its end.
std::map<DirectoryKey, Handle>& OpenedDirectories() {
  static std::map<DirectoryKey, Handle> opened;
  return opened;
}

// The part of a path that RunDirectoryOrError could not enter last.
std::string unentered_part;

[[noreturn]] void FailToEnter(const std::string& part, int error) {
  if (error == ENOENT) Fail("no such directory: " + part);
  if (error == ENOTDIR) Fail("not a directory: " + part);
  FailBecause("enter the directory " + part, error);
}

// The text of the link `name` in `directory`; nothing where it is gone.
std::optional<std::string> ReadLinkAt(int directory, const std::string& name) {
  std::string text(256, '\0');
  for (;;) {
    const ssize_t length =
        readlinkat(directory, name.c_str(), text.data(), text.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < text.size()) {
      text.resize(static_cast<std::size_t>(length));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

int ProtectedRegularLevel() {
  const Handle setting(
      OpenAt(AT_FDCWD, "/proc/sys/fs/protected_regular", O_RDONLY));
  char digit = '0';
  if (!setting.valid() || read(setting.get(), &digit, 1) != 1) return 0;
  return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

}  // namespace

std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == path.npos) return {"", path};
  // The root keeps its separator: "/x" lies in "/", not in "".
  return {path.substr(0, slash == 0 ? 1 : slash), path.substr(slash + 1)};
}

int RunDirectoryOrError(const std::string& path) {
  // Where the run looks for a relative path: the current directory, which
  // is a directory and not a path, so no swap can change it.
  DirectoryKey key{path.starts_with('/'), 0, 0, ""};
  if (!key.absolute) {
    struct stat here;
    if (stat(".", &here) != 0) return -1;
    key.current_device = here.st_dev;
    key.current_file = here.st_ino;
  }
  std::map<DirectoryKey, Handle>& opened = OpenedDirectories();
  auto at = opened.find(key);
  if (at == opened.end()) {
    Handle start = OpenDirectory(AT_FDCWD, key.absolute ? "/" : ".");
    if (!start.valid()) return -1;
    at = opened.emplace(key, std::move(start)).first;
  }
  for (std::size_t begin = 0; begin <= path.size();) {
    std::size_t end = path.find('/', begin);
    if (end == path.npos) end = path.size();
    const std::string part = path.substr(begin, end - begin);
    begin = end + 1;
    if (part.empty() || part == ".") continue;
    DirectoryKey next_key = key;
    next_key.parts += '/' + part;
    auto next = opened.find(next_key);
    if (next == opened.end()) {
      Handle entered = OpenDirectory(at->second.get(), part.c_str());
      if (!entered.valid()) {
        unentered_part = part;
        return -1;
      }
      next = opened.emplace(next_key, std::move(entered)).first;
    }
    key = std::move(next_key);
    at = next;
  }
  return at->second.get();
}

int RunDirectory(const std::string& path) {
  unentered_part.clear();
  const int directory = RunDirectoryOrError(path);
  if (directory < 0) {
    if (unentered_part.empty()) FailBecause("enter its directory", errno);
    FailToEnter(unentered_part, errno);
  }
  return directory;
}

Place PlaceOf(const std::string& path) {
  auto [directory, name] = SplitPath(path);
  Place place{Duplicate(RunDirectory(directory)), std::move(name)};
  if (!place.directory.valid()) FailBecause("enter its directory", errno);
  return place;
}

std::optional<std::string> FindEntryIn(int directory, std::string_view part) {
  const std::string name(part);
  Handle listed(OpenAt(directory, ".", O_RDONLY | O_DIRECTORY));
  if (!listed.valid()) {
    if (errno != EACCES) FailBecause("list its directory", errno);
    struct stat info;
    if (fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
      return name;
    }
    if (errno == ENOENT) return std::nullopt;
    FailBecause("look it up", errno);
  }
  DIR* listing = fdopendir(listed.get());
  if (listing == nullptr) FailBecause("list its directory", errno);
  listed.Release();
  std::optional<std::string> found;
  bool several = false;
  int error;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(listing);
    error = errno;
    if (entry == nullptr) break;
    if (!EqualIgnoringCase(entry->d_name, part)) continue;
    several = found.has_value();
    if (several) break;
    found = entry->d_name;
  }
  closedir(listing);
  if (error != 0) FailBecause("list its directory", error);
  if (several) Fail("several names match it, differing only in case");
  return found;
}

std::optional<Place> FollowLinks(const Place& link) {
  Place at{Duplicate(link.directory.get()), link.name};
  // As many links as the kernel itself follows in one path.
  for (int hop = 0; hop < 40 && at.directory.valid(); ++hop) {
    struct stat info;
    if (fstatat(at.directory.get(), at.name.c_str(), &info,
                AT_SYMLINK_NOFOLLOW) != 0) {
      return std::nullopt;
    }
    if (!S_ISLNK(info.st_mode)) return at;
    const std::optional<std::string> text =
        ReadLinkAt(at.directory.get(), at.name);
    if (!text) return std::nullopt;
    const std::size_t slash = text->rfind('/');
    std::string name = slash == text->npos ? *text : text->substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    if (slash != text->npos) {
      // An absolute path ignores the handle it is opened from.
      const std::string directory = slash == 0 ? "/" : text->substr(0, slash);
      at.directory = OpenDirectory(at.directory.get(), directory.c_str());
    }
    at.name = std::move(name);
  }
  return std::nullopt;
}

bool ProtectedInStickyDirectory(int directory, const struct stat& file) {
  struct stat holder;
  if (fstat(directory, &holder) != 0 || (holder.st_mode & S_ISVTX) == 0) {
    return false;
  }
  if (file.st_uid == holder.st_uid || file.st_uid == geteuid()) return false;
  const int level = ProtectedRegularLevel();
  if (level >= 1 && (holder.st_mode & S_IWOTH) != 0) return true;
  return level >= 2 && (holder.st_mode & S_IWGRP) != 0;
}

}  // namespace crcsmth
