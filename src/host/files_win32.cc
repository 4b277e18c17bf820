// Every call here takes UTF-16. The host's text (UTF-8) goes to UTF-16 at
// each call, in a form that Windows takes however long the path is; a path
// that Windows gives back stays UTF-16.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dos/dos_name.h"
#include "failure/failure.h"
#include "host/busy_win32.h"
#include "host/files.h"
#include "host/handle_win32.h"
#include "host/host_files.h"
#include "host/new_file_win32.h"
#include "host/paths_win32.h"
#include "host/stops_win32.h"
#include "host/text_win32.h"

namespace crcsmth {
namespace {

constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens the existing file `path`, waiting while it is busy.
HANDLE OpenExisting(const std::wstring& path, DWORD access, DWORD share) {
  HANDLE handle = INVALID_HANDLE_VALUE;
  RetryWhileBusy([&] {
    handle = CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle != INVALID_HANDLE_VALUE;
  });
  return handle;
}

// The path of the file itself, where the name that opened it is a link.
std::wstring FinalPath(HANDLE handle, const std::wstring& path) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(
        handle, buffer.data(), static_cast<DWORD>(buffer.size()),
        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return path;
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    buffer.resize(length + 1);
  }
}

FileIdentity IdentityOfInformation(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber,
          (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// The existing file that a replacement is to replace.
struct Target {
  std::wstring path;  // the file's own path, beside which the new one goes
  BY_HANDLE_FILE_INFORMATION info;
};

// A directory is said for what it is, which opening it as a file would
// only call a refusal.
void ExpectNoDirectory(DWORD attributes) {
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    Fail("a directory, not a file");
  }
}

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool IsLink(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Opens the existing file that `path` reaches, waiting while it is busy.
// Where `path` is a link whose file is missing, that is waited for a moment
// too (another run may be putting a new file in its place), then raises a
// Failure. Otherwise an invalid handle, GetLastError() telling why.
HANDLE OpenReached(const std::wstring& path, DWORD access) {
  for (DWORD waited = 0;; waited += kBusyPauseMilliseconds) {
    const HANDLE handle = OpenExisting(path, access, kShareAll);
    if (handle != INVALID_HANDLE_VALUE) return handle;
    const DWORD error = GetLastError();
    if (!IsMissing(error) || !IsLink(path)) {
      SetLastError(error);
      return INVALID_HANDLE_VALUE;
    }
    if (waited >= kBusyWaitMilliseconds) Fail("a link that leads to no file");
    Sleep(kBusyPauseMilliseconds);
  }
}

// Opens the existing file `path` for writing, which asks Windows whether it
// may be written at all (a file another program holds, access rights), and
// learns what it is. The file is closed again at once: Windows will not
// replace a file that is open without sharing. Returns nullopt where the
// file has gone since it was found: another run is putting a new file in
// its place, and the new file is then created as if there had been none.
// A link that leads to no file is a failure, and stays as it is.
std::optional<Target> OpenExistingTarget(const std::string& path) {
  const std::wstring wide = CallPath(path);
  // The attribute says so even where the host's own rights would let the
  // process write (wine run by root, for one).
  const DWORD old = GetFileAttributesW(wide.c_str());
  ExpectNoDirectory(old);
  if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY)) {
    Fail("the file is read-only");
  }
  const Handle file(OpenReached(wide, GENERIC_WRITE));
  if (!file.valid()) {
    const DWORD error = GetLastError();
    if (IsMissing(error)) return std::nullopt;
    FailToOpen("open it for writing", error);
  }
  if (GetFileType(file.get()) != FILE_TYPE_DISK) Fail("not a regular file");
  Target target{FinalPath(file.get(), wide), {}};
  if (!GetFileInformationByHandle(file.get(), &target.info)) {
    FailBecause("look at it", GetLastError());
  }
  return target;
}

// The attributes, without a doubt about the answer: nullopt where nothing
// is there.
std::optional<DWORD> AttributesOf(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(CallPath(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return attributes;
  const DWORD error = GetLastError();
  if (IsMissing(error)) return std::nullopt;
  FailBecause("look it up", error);
}

// The path of the existing file `name` itself (through any link), which is
// open for a moment only. While another run puts a new file in its place,
// there is no file under the name for an instant; that is waited for.
std::wstring FinalPathOfExisting(std::string_view name) {
  for (DWORD waited = 0;; waited += kBusyPauseMilliseconds) {
    const Location location = Locate(name, NameRule::kDos);
    if (location.exists) {
      const std::wstring path = CallPath(location.path);
      const Handle file(OpenReached(path, GENERIC_READ));
      if (file.valid()) {
        if (GetFileType(file.get()) != FILE_TYPE_DISK) {
          Fail("not a regular file");
        }
        return FinalPath(file.get(), path);
      }
      const DWORD error = GetLastError();
      if (!IsMissing(error)) FailToOpen("open it", error);
    }
    if (waited >= kBusyWaitMilliseconds) Fail(kNoSuchFile);
    Sleep(kBusyPauseMilliseconds);
  }
}

}  // namespace

std::string RootDirectory() { return "\\"; }

std::string JoinPath(const std::string& directory, std::string_view part) {
  if (directory.empty()) return std::string(part);
  if (directory.back() == '\\' || directory.back() == '/') {
    return directory + std::string(part);
  }
  return directory + "\\" + std::string(part);
}

namespace {

// The entries of `directory` that equal `part` when a to z are taken as A
// to Z: two of them where there are several (a folder that tells case
// apart, as Windows lets a folder do and wine's are, may hold both
// tracks.lst and TRACKS.LST). Raises a Failure where the directory cannot
// be listed.
std::vector<std::string> EntriesLike(const std::string& directory,
                                     std::string_view part) {
  const std::wstring pattern =
      CallPath(JoinPath(directory.empty() ? "." : directory, "*"));
  WIN32_FIND_DATAW entry;
  const HANDLE listing =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                       FindExSearchNameMatch, nullptr, 0);
  std::vector<std::string> found;
  if (listing == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A missing folder is the look-up's to tell.
    if (IsMissing(error)) return found;
    // A folder that may be entered but not listed shows no look-alike.
    if (error == ERROR_ACCESS_DENIED) return found;
    FailBecause("list its directory", error);
  }
  do {
    const std::string name = Utf8FromWide(entry.cFileName);
    if (EqualIgnoringCase(name, part)) found.push_back(name);
  } while (found.size() < 2 && FindNextFileW(listing, &entry));
  FindClose(listing);
  return found;
}

}  // namespace

// Windows's own names ignore case already, and more letters than a to z:
// the part is used as formed where no entry equals it as DOS compares
// names. Look-alikes are a failure, as DOS never holds two such entries.
std::optional<std::string> FindEntry(const std::string& directory,
                                     std::string_view part) {
  const std::vector<std::string> like = EntriesLike(directory, part);
  if (like.size() > 1) {
    Fail("several names match it, differing only in case");
  }
  std::string path = JoinPath(directory, like.empty() ? part : like[0]);
  if (!AttributesOf(path)) return std::nullopt;
  return path;
}

void ExpectNoLookAlike(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string directory =
      slash == path.npos ? "" : path.substr(0, slash + 1);
  const std::string own = path.substr(slash == path.npos ? 0 : slash + 1);
  if (EntriesLike(directory, own).size() > 1) {
    Fail("several names match it, differing only in case");
  }
}

bool PathExists(const std::string& path) {
  return AttributesOf(path).has_value();
}

std::vector<std::string> FileNamesIn(std::string_view folder) {
  const std::string where = folder.empty() ? "." : std::string(folder);
  WIN32_FIND_DATAW entry;
  const HANDLE listing =
      FindFirstFileExW(CallPath(JoinPath(where, "*")).c_str(), FindExInfoBasic,
                       &entry, FindExSearchNameMatch, nullptr, 0);
  std::vector<std::string> names;
  if (listing == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return names;
    if (IsMissing(error)) Fail("no such directory");
    FailBecause("list it", error);
  }
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      names.push_back(Utf8FromWide(entry.cFileName));
    }
  } while (FindNextFileW(listing, &entry));
  FindClose(listing);
  return names;
}

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  // No access asked: only what the file is, which even a file that another
  // program holds tells; a directory needs the backup flag to open at all.
  const Handle file(CreateFileW(CallPath(path).c_str(), 0, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!file.valid() || !GetFileInformationByHandle(file.get(), &info)) {
    return std::nullopt;
  }
  return IdentityOfInformation(info);
}

std::intptr_t OpenForReading(const std::string& path) {
  ExpectNoDirectory(GetFileAttributesW(CallPath(path).c_str()));
  Handle file(OpenReached(CallPath(path), GENERIC_READ));
  if (!file.valid()) FailToOpen("open it", GetLastError());
  if (GetFileType(file.get()) != FILE_TYPE_DISK) Fail("not a regular file");
  return reinterpret_cast<std::intptr_t>(file.Release());
}

InputFile::~InputFile() {
  if (handle_ != kNoHandle) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::int64_t InputFile::ModifiedTime() const {
  FILETIME written;
  if (!GetFileTime(reinterpret_cast<HANDLE>(handle_), nullptr, nullptr,
                   &written)) {
    FailBecause("look at it", GetLastError());
  }
  // Hundreds of nanoseconds since 1601.
  const std::uint64_t ticks =
      (std::uint64_t{written.dwHighDateTime} << 32) | written.dwLowDateTime;
  return static_cast<std::int64_t>(ticks / 10000000) - 11644473600;
}

FileIdentity InputFile::Identity() const {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle_), &info)) {
    FailBecause("look at it", GetLastError());
  }
  return IdentityOfInformation(info);
}

std::uint64_t InputFile::Length() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(reinterpret_cast<HANDLE>(handle_), &size)) {
    FailBecause("find its length", GetLastError());
  }
  return static_cast<std::uint64_t>(size.QuadPart);
}

void InputFile::ReadAt(std::uint64_t offset, std::span<std::byte> bytes) const {
  while (!bytes.empty()) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD asked = static_cast<DWORD>(
        std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), bytes.data(), asked, &got,
                  &where)) {
      const DWORD error = GetLastError();
      if (error != ERROR_HANDLE_EOF) FailBecause("read it", error);
    }
    if (got == 0) Fail("past the end of the file");
    bytes = bytes.subspan(got);
    offset += got;
  }
}

// A replacement puts a new file in the old one's place, which Windows
// refuses while the old one is open anywhere without sharing; so the lock is
// not an open file but a mutex named for the file's own path, which is
// learnt before the wait with the file open for a moment only. It is a
// mutex of this machine: runs on two machines that edit one file on a
// network share do not wait for each other.
FileHold::FileHold(std::string_view name) {
  const std::wstring final_path = FinalPathOfExisting(name);
  // Mutex names may not hold a backslash and are short: the name carries a
  // hash of the path (FNV-1a), with case folded, as the file system folds it.
  std::uint64_t hash = 14695981039346656037u;
  for (const wchar_t c : final_path) {
    const wchar_t folded = (c >= L'a' && c <= L'z') ? c - L'a' + L'A' : c;
    hash = (hash ^ static_cast<std::uint16_t>(folded)) * 1099511628211u;
  }
  wchar_t mutex_name[64];
  std::swprintf(mutex_name, 64, L"Global\\crcsmth-hold-%016llx",
                static_cast<unsigned long long>(hash));
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, mutex_name);
  if (mutex == nullptr) FailBecause("lock it", GetLastError());
  const DWORD waited = WaitForSingleObject(mutex, kLockWaitMilliseconds);
  // An abandoned mutex is one whose holder ended mid-edit; the file is still
  // whole, since it is only ever replaced whole.
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    const DWORD error = GetLastError();
    CloseHandle(mutex);
    if (waited == WAIT_TIMEOUT) Fail("still locked by another edit");
    FailBecause("lock it", error);
  }
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
}

FileHold::~FileHold() {
  const HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

void ReplaceWholeFileWith(std::string_view name, const PieceWriter& write,
                          const Replacing& how) {
  const Location location = Locate(name, how.rule);
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  std::wstring target;
  const std::optional<Target> existing =
      location.exists ? OpenExistingTarget(location.path) : std::nullopt;
  if (existing) {
    const Target& old = *existing;
    if (how.source != nullptr &&
        how.source->Identity() == IdentityOfInformation(old.info)) {
      Fail("it is the file being read, which is never replaced");
    }
    if (how.check) {
      // Open for a moment only: Windows will not replace a file that is
      // open without sharing.
      const InputFile file(OpenForReading(location.path));
      how.check(file);
    }
    const DWORD kept =
        old.info.dwFileAttributes &
        (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
         FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (kept != 0) attributes = kept;
    target = old.path;
  } else {
    target = CallPath(location.path);
  }
  const StopsHeld stops_held;
  NewFile file(target, attributes);
  write([&](std::span<const std::byte> piece) { file.Write(piece); });
  file.Sync();
  if (existing) {
    file.ReplaceOver(target);
  } else {
    file.RenameOver(target);
  }
}

}  // namespace crcsmth
