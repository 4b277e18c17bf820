#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dos/dos_name.h"
#include "failure/failure.h"
#include "host/files.h"

namespace crcsmth {
namespace {

std::string ErrorText(DWORD error) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message =
      length > 0 ? std::string(text, length) : "error " + std::to_string(error);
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

// A handle that is closed when it goes.
class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Reset(HANDLE handle) {
    Close();
    handle_ = handle;
  }
  void Close() {
    if (valid()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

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

struct Location {
  std::string path;  // the host's path of the file, or where to create it
  bool exists;
};

// The host's own names ignore case already, so the path is used as formed.
Location Locate(std::string_view name) {
  const DosPath dos = ParseDosPath(name);
  if (IsDeviceName(dos.file)) Fail(dos.file + ": the name of a device");
  std::string path = dos.absolute ? "\\" : "";
  for (const std::string& part : dos.directories) path += part + "\\";
  path += dos.file;
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return {path, false};
    FailWithError("look up", path, error);
  }
  return {path, true};
}

constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE OpenForReading(const std::string& path) {
  const HANDLE handle =
      CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    FailWithError("open", path, GetLastError());
  }
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    Fail(path + ": not a regular file");
  }
  return handle;
}

// The path of the file itself, where `path` is a link to it.
std::string FinalPath(HANDLE handle, const std::string& path) {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleA(
        handle, buffer.data(), static_cast<DWORD>(buffer.size()),
        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return path;
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(length + 1);
  }
}

// Keeps Ctrl-C and Ctrl-Break from stopping the run while a new file stands
// beside its target, so that no run leaves one behind.
class StopKeysHeld {
 public:
  StopKeysHeld() { SetConsoleCtrlHandler(nullptr, TRUE); }
  ~StopKeysHeld() { SetConsoleCtrlHandler(nullptr, FALSE); }
  StopKeysHeld(const StopKeysHeld&) = delete;
  StopKeysHeld& operator=(const StopKeysHeld&) = delete;
};

// A new file beside `target`, under a name of its own that no other file
// has. It is removed when the object goes, unless it was renamed over the
// target.
class NewFile {
 public:
  NewFile(const std::string& target, DWORD attributes) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    std::uint64_t seed = static_cast<std::uint64_t>(now.QuadPart) ^
                         (std::uint64_t{GetCurrentProcessId()} << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      std::string name = target + ".";
      for (int i = 0; i < 6; ++i) {
        name +=
            "abcdefghijklmnopqrstuvwxyz0123456789"[(seed >> (8 * i + 8)) % 36];
      }
      name += ".tmp";
      const HANDLE handle =
          CreateFileA(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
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
    Fail("create a new file beside " + target + ": every name is taken");
  }
  ~NewFile() {
    file_.Close();
    if (!path_.empty()) DeleteFileA(path_.c_str());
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
      Fail("write " + path_ + ": fewer bytes stored than asked (disk full)");
    }
  }

  void Flush() {
    if (!FlushFileBuffers(file_.get())) {
      FailWithError("flush", path_, GetLastError());
    }
  }

  // Renames the file over `target`, written through to the disk.
  void RenameOver(const std::string& target) {
    file_.Close();
    if (!MoveFileExA(path_.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      FailWithError("rename over " + target + ":", path_, GetLastError());
    }
    path_.clear();
  }

 private:
  Handle file_;
  std::string path_;
};

// The host's path of the existing file `name`.
std::string FindExisting(std::string_view name) {
  Location location = Locate(name);
  if (!location.exists) Fail(location.path + ": no such file");
  return std::move(location.path);
}

}  // namespace

InputFile InputFile::Open(std::string_view name) {
  std::string path = FindExisting(name);
  const HANDLE handle = OpenForReading(path);
  return InputFile(reinterpret_cast<std::intptr_t>(handle), std::move(path));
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
// while the old one is open anywhere; so the hold is not an open file but a
// mutex named for the file's own path.
FileHold::FileHold(std::string_view name) {
  std::string path = FindExisting(name);
  {
    const Handle file(OpenForReading(path));
    path = FinalPath(file.get(), path);
  }
  // Mutex names may not hold a backslash and are short: the name carries a
  // hash of the path (FNV-1a), with case folded, as the file system folds it.
  std::uint64_t hash = 14695981039346656037u;
  for (const char c : path) {
    hash = (hash ^ static_cast<unsigned char>(UpperCaseLetter(c))) *
           1099511628211u;
  }
  char mutex_name[64];
  std::snprintf(mutex_name, sizeof mutex_name, "Global\\crcsmth-hold-%016llx",
                static_cast<unsigned long long>(hash));
  const HANDLE mutex = CreateMutexA(nullptr, FALSE, mutex_name);
  if (mutex == nullptr) FailWithError("hold", path, GetLastError());
  const DWORD waited = WaitForSingleObject(mutex, INFINITE);
  // An abandoned mutex is one whose holder ended mid-edit; the file is still
  // whole, since it is only ever replaced whole.
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    const DWORD error = GetLastError();
    CloseHandle(mutex);
    FailWithError("hold", path, error);
  }
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
}

FileHold::~FileHold() {
  const HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

void ReplaceWholeFile(
    std::string_view name,
    std::initializer_list<std::span<const std::byte>> pieces) {
  const Location location = Locate(name);
  std::string target = location.path;
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  // An existing file is held while it is replaced: nobody else may write it
  // meanwhile. Opening it for writing also asks the host whether it may be
  // written at all (a read-only attribute, a file another program holds).
  Handle held;
  if (location.exists) {
    // The attribute says so even where the host's own rights would let the
    // process write (wine run by root, for one).
    const DWORD old = GetFileAttributesA(target.c_str());
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY)) {
      FailWithError("write", target, ERROR_ACCESS_DENIED);
    }
    held.Reset(CreateFileA(target.c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!held.valid()) FailWithError("write", target, GetLastError());
    if (GetFileType(held.get()) != FILE_TYPE_DISK) {
      Fail(target + ": not a regular file");
    }
    target = FinalPath(held.get(), target);
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(held.get(), &info)) {
      const DWORD kept =
          info.dwFileAttributes &
          (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
           FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
      if (kept != 0) attributes = kept;
    }
  }
  const StopKeysHeld stop_keys_held;
  NewFile file(target, attributes);
  for (const std::span<const std::byte> piece : pieces) file.Write(piece);
  file.Flush();
  held.Close();
  file.RenameOver(target);
}

}  // namespace crcsmth
