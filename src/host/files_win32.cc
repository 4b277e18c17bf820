// Every call here takes UTF-16. The program's own bytes (the names it forms
// from the command line) go to UTF-16 through the console's code page, as
// DOS would have shown them; a path that Windows gives back stays UTF-16.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dos/dos_name.h"
#include "failure/failure.h"
#include "host/files.h"
#include "host/host_files.h"

namespace crcsmth {
namespace {

// UTF-8, for failure reasons only; never for a call.
std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(),
                                       static_cast<int>(text.size()), nullptr,
                                       0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      bytes.data(), size, nullptr, nullptr);
  return bytes;
}

std::string ErrorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length > 0 ? Utf8(std::wstring_view(text, length))
                                   : "error " + std::to_string(error);
  LocalFree(text);
  while (!message.empty() &&
         (message.back() == '\n' || message.back() == '\r' ||
          message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return message;
}

[[noreturn]] void FailWithError(std::string_view action,
                                const std::string& path, DWORD error) {
  Fail(std::string(action) + " " + path + ": " + ErrorText(error));
}

[[noreturn]] void FailWithError(std::string_view action,
                                const std::wstring& path, DWORD error) {
  FailWithError(action, Utf8(path), error);
}

// The program's bytes as UTF-16, through the console's code page, in which
// every byte is a character.
std::wstring Wide(const std::string& bytes) {
  if (bytes.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_OEMCP, MB_ERR_INVALID_CHARS, bytes.data(),
                          static_cast<int>(bytes.size()), nullptr, 0);
  if (size == 0) FailWithError("convert", bytes, GetLastError());
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_OEMCP, MB_ERR_INVALID_CHARS, bytes.data(),
                      static_cast<int>(bytes.size()), text.data(), size);
  return text;
}

// A handle that is closed when it goes.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Release() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
  }
  void Reset(HANDLE handle) {
    Close();
    handle_ = handle;
  }
  void Close() {
    if (valid()) CloseHandle(Release());
  }

 private:
  HANDLE handle_;
};

// Another program (an indexer, a virus scanner, another run) may hold a file
// for a moment; a call that meets it is tried again for about a second.
constexpr DWORD kBusyWaitMilliseconds = 1000;
constexpr DWORD kBusyPauseMilliseconds = 10;

bool IsBusy(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}

// Calls `call` until it succeeds, or fails for another reason than a busy
// file, or the wait is over. GetLastError() tells why it failed.
template <typename Call>
bool RetryWhileBusy(Call call) {
  for (DWORD waited = 0;; waited += kBusyPauseMilliseconds) {
    if (call()) return true;
    const DWORD error = GetLastError();
    if (!IsBusy(error) || waited >= kBusyWaitMilliseconds) {
      SetLastError(error);
      return false;
    }
    Sleep(kBusyPauseMilliseconds);
  }
}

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

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a,
              const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// The existing file that a replacement is to replace.
struct Target {
  std::wstring path;  // the file's own path, beside which the new one goes
  BY_HANDLE_FILE_INFORMATION info;
};

// Opens the existing file `path` for writing, which asks Windows whether it
// may be written at all (a file another program holds, access rights), and
// learns what it is. The file is closed again at once: Windows will not
// rename over a file that is open.
Target OpenExistingTarget(const std::string& path) {
  const std::wstring wide = Wide(path);
  // The attribute says so even where the host's own rights would let the
  // process write (wine run by root, for one).
  const DWORD old = GetFileAttributesW(wide.c_str());
  if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY)) {
    FailWithError("write", path, ERROR_ACCESS_DENIED);
  }
  const Handle file(OpenExisting(wide, GENERIC_WRITE, kShareAll));
  if (!file.valid()) FailWithError("write", path, GetLastError());
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    Fail(path + ": not a regular file");
  }
  Target target{FinalPath(file.get(), wide), {}};
  if (!GetFileInformationByHandle(file.get(), &target.info)) {
    FailWithError("look at", path, GetLastError());
  }
  return target;
}

// Keeps Ctrl-C and Ctrl-Break from stopping the run while a new file stands
// beside its target, so that no run leaves one behind.
class StopsHeld {
 public:
  StopsHeld() { SetConsoleCtrlHandler(nullptr, TRUE); }
  ~StopsHeld() { SetConsoleCtrlHandler(nullptr, FALSE); }
  StopsHeld(const StopsHeld&) = delete;
  StopsHeld& operator=(const StopsHeld&) = delete;
};

// A new file beside `target`, under a name of its own that no other file
// has. It is removed when the object goes, unless it was renamed over the
// target.
class NewFile {
 public:
  NewFile(const std::wstring& target, DWORD attributes) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    std::uint64_t seed = static_cast<std::uint64_t>(now.QuadPart) ^
                         (std::uint64_t{GetCurrentProcessId()} << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      std::wstring name = target + L".";
      for (int i = 0; i < 6; ++i) {
        name +=
            L"abcdefghijklmnopqrstuvwxyz0123456789"[(seed >> (8 * i + 8)) % 36];
      }
      name += L".tmp";
      const HANDLE handle =
          CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                      CREATE_NEW, attributes, nullptr);
      if (handle != INVALID_HANDLE_VALUE) {
        file_.Reset(handle);
        path_ = std::move(name);
        return;
      }
      if (GetLastError() != ERROR_FILE_EXISTS) {
        FailWithError("create a new file beside", target, GetLastError());
      }
    }
    Fail("create a new file beside " + Utf8(target) + ": every name is taken");
  }
  ~NewFile() {
    file_.Close();
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  void Write(std::span<const std::byte> piece) {
    DWORD written = 0;
    if (!WriteFile(file_.get(), piece.data(), static_cast<DWORD>(piece.size()),
                   &written, nullptr)) {
      FailWithError("write", path_, GetLastError());
    }
    if (written != piece.size()) {
      Fail("write " + Utf8(path_) + ": fewer bytes stored than asked");
    }
  }

  void Sync() {
    if (!FlushFileBuffers(file_.get())) {
      FailWithError("flush", path_, GetLastError());
    }
    file_.Close();
  }

  // Renames the file over `target`, written through to the disk.
  // REQUIRES: Sync().
  void RenameOver(const std::wstring& target) {
    if (!RetryWhileBusy([&] {
          return MoveFileExW(
                     path_.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        })) {
      FailWithError("rename over " + Utf8(target) + ":", path_, GetLastError());
    }
    path_.clear();
  }

 private:
  Handle file_;
  std::wstring path_;
};

}  // namespace

std::string RootDirectory() { return "\\"; }

std::string JoinPath(const std::string& directory, std::string_view part) {
  if (directory.empty()) return std::string(part);
  if (directory.back() == '\\' || directory.back() == '/') {
    return directory + std::string(part);
  }
  return directory + "\\" + std::string(part);
}

// The host's own names ignore case already, so the part is used as formed.
std::optional<std::string> FindEntry(const std::string& directory,
                                     std::string_view part) {
  std::string path = JoinPath(directory, part);
  if (GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES) {
    return path;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
    return std::nullopt;
  }
  FailWithError("look up", path, error);
}

bool PathExists(const std::string& path) {
  if (GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES) {
    return true;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
    return false;
  }
  FailWithError("look up", path, error);
}

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
  // No access asked: only what the file is, which even a file that another
  // program holds tells; a directory needs the backup flag to open at all.
  const Handle file(CreateFileW(Wide(path).c_str(), 0, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!file.valid() || !GetFileInformationByHandle(file.get(), &info)) {
    return std::nullopt;
  }
  return FileIdentity{
      info.dwVolumeSerialNumber,
      (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// Names that DOS and Windows take for devices, whatever their extension.
bool IsDeviceName(std::string_view own_name) {
  std::string base;
  for (const char c : own_name.substr(0, own_name.find('.'))) {
    base += UpperCaseLetter(c);
  }
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (const char* device :
       {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONIN$", "CONOUT$"}) {
    if (base == device) return true;
  }
  return base.size() == 4 &&
         (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

std::intptr_t OpenForReading(const std::string& path) {
  Handle file(OpenExisting(Wide(path), GENERIC_READ, kShareAll));
  if (!file.valid()) FailWithError("open", path, GetLastError());
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    Fail(path + ": not a regular file");
  }
  return reinterpret_cast<std::intptr_t>(file.Release());
}

InputFile::~InputFile() { CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

std::uint64_t InputFile::Length() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(reinterpret_cast<HANDLE>(handle_), &size)) {
    FailWithError("find the length of", path_, GetLastError());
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
      if (error != ERROR_HANDLE_EOF) FailWithError("read", path_, error);
    }
    if (got == 0) Fail("read " + path_ + ": past the end of the file");
    bytes = bytes.subspan(got);
    offset += got;
  }
}

// A replacement renames a new file over the old one, which Windows refuses
// while the old one is open anywhere; so the lock is not an open file but a
// mutex named for the file's own path, which is learnt before the wait with
// the file open for a moment only.
FileHold::FileHold(std::string_view name) {
  const std::string path = FindExisting(name, NameRule::kDos);
  std::wstring final_path;
  {
    const Handle file(reinterpret_cast<HANDLE>(OpenForReading(path)));
    final_path = FinalPath(file.get(), Wide(path));
  }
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
  if (mutex == nullptr) FailWithError("lock", path, GetLastError());
  const DWORD waited = WaitForSingleObject(mutex, kLockWaitMilliseconds);
  // An abandoned mutex is one whose holder ended mid-edit; the file is still
  // whole, since it is only ever replaced whole.
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    const DWORD error = waited == WAIT_TIMEOUT ? ERROR_TIMEOUT : GetLastError();
    CloseHandle(mutex);
    FailWithError("lock", path, error);
  }
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
}

FileHold::~FileHold() {
  const HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

void ReplaceWholeFile(std::string_view name,
                      std::initializer_list<std::span<const std::byte>> pieces,
                      const InputFile* source, NameRule rule) {
  const Location location = Locate(name, rule);
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  std::wstring target;
  if (location.exists) {
    const Target old = OpenExistingTarget(location.path);
    if (source != nullptr) {
      BY_HANDLE_FILE_INFORMATION read;
      if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(source->handle_),
                                      &read) ||
          SameFile(read, old.info)) {
        Fail(location.path + ": the file being read, which is never replaced");
      }
    }
    const DWORD kept =
        old.info.dwFileAttributes &
        (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
         FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (kept != 0) attributes = kept;
    target = old.path;
  } else {
    target = Wide(location.path);
  }
  const StopsHeld stops_held;
  NewFile file(target, attributes);
  for (const std::span<const std::byte> piece : pieces) file.Write(piece);
  file.Sync();
  file.RenameOver(target);
}

}  // namespace crcsmth
