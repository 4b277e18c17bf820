#include "host/directories_posix.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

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

// Opens the directory `name` inside `at`. A directory to act in is opened
// for reading where the process may (so that it can be synced), else only
// to pass through, as every directory on the way is.
Handle OpenDirectory(int at, const char* name, bool to_act_in) {
  if (to_act_in) {
    Handle readable(OpenAt(at, name, O_RDONLY | O_DIRECTORY));
    if (readable.valid() || errno != EACCES) return readable;
  }
  return Handle(OpenAt(at, name, kPassage | O_DIRECTORY));
}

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

Place OpenPlaceOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  Place place{Handle(), slash == path.npos ? path : path.substr(slash + 1)};
  std::vector<std::string> parts;
  if (slash != path.npos) {
    for (std::size_t start = 0; start < slash;) {
      std::size_t end = path.find('/', start);
      if (end > slash) end = slash;
      if (end > start) parts.push_back(path.substr(start, end - start));
      start = end + 1;
    }
  }
  const char* first = path.starts_with('/') ? "/" : ".";
  place.directory = OpenDirectory(AT_FDCWD, first, parts.empty());
  if (!place.directory.valid()) FailBecause("enter its directory", errno);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    Handle next = OpenDirectory(place.directory.get(), parts[i].c_str(),
                                i + 1 == parts.size());
    if (!next.valid()) FailToEnter(parts[i], errno);
    place.directory = std::move(next);
  }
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
  Place at{Duplicate(link.directory), link.name};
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
      at.directory = OpenDirectory(at.directory.get(), directory.c_str(),
                                   /*to_act_in=*/true);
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
