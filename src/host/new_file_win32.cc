#include "host/new_file_win32.h"

#include "failure/failure.h"
#include "host/busy_win32.h"
#include "host/paths_win32.h"
#include "host/replace_win32.h"

namespace crcsmth {
namespace {

constexpr int kNameAttempts = 100;

// What keeps a replacement waiting a moment: a busy file, an old file that
// cannot be removed for a moment, and one that another run has moved aside
// for an instant.
bool PassesSoon(DWORD error) {
  return IsBusy(error) || error == ERROR_FILE_NOT_FOUND ||
         error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

}  // namespace

Letters::Letters() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  seed_ = static_cast<std::uint64_t>(now.QuadPart) ^
          (std::uint64_t{GetCurrentProcessId()} << 32);
}

std::wstring Letters::Next() {
  seed_ = seed_ * 6364136223846793005u + 1442695040888963407u;
  std::wstring letters;
  for (int i = 0; i < 6; ++i) {
    letters +=
        L"abcdefghijklmnopqrstuvwxyz0123456789"[(seed_ >> (8 * i + 8)) % 36];
  }
  return letters;
}

NewFile::NewFile(const std::wstring& target, DWORD attributes) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::wstring name = LongForm(BesideName(target, letters_.Next(), L"tmp"));
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0,
                                      nullptr, CREATE_NEW, attributes, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      file_.Reset(handle);
      path_ = std::move(name);
      return;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) {
      FailBecause("create a new file beside it", GetLastError());
    }
  }
  Fail("cannot create a new file beside it: every name tried was taken");
}

NewFile::~NewFile() {
  file_.Close();
  if (!path_.empty()) DeleteFileW(path_.c_str());
}

void NewFile::Write(std::span<const std::byte> piece) {
  DWORD written = 0;
  if (!WriteFile(file_.get(), piece.data(), static_cast<DWORD>(piece.size()),
                 &written, nullptr)) {
    FailBecause("write it", GetLastError());
  }
  if (written != piece.size()) Fail("the disk is full");
}

void NewFile::Sync() {
  if (!FlushFileBuffers(file_.get())) {
    FailBecause("sync it to disk", GetLastError());
  }
  file_.Close();
}

void NewFile::RenameOver(const std::wstring& target) {
  if (!RetryWhileBusy([&] {
        return MoveFileExW(
                   path_.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
      })) {
    FailBecause("rename the new file over it", GetLastError());
  }
  path_.clear();
}

void NewFile::ReplaceOver(const std::wstring& target) {
  const std::wstring backup = FreeNameBeside(target, L"bak");
  DWORD error = 0;
  RetryWhileBusy(
      [&] {
        error = ReplaceExisting(target, path_, backup);
        SetLastError(error);
        return error == 0;
      },
      PassesSoon);
  if (error == ERROR_FILE_NOT_FOUND) return RenameOver(target);
  if (error != 0) FailBecause("replace it", error);
  path_.clear();
}

std::wstring NewFile::FreeNameBeside(const std::wstring& target,
                                     std::wstring_view extension) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::wstring name =
        LongForm(BesideName(target, letters_.Next(), extension));
    if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES &&
        GetLastError() == ERROR_FILE_NOT_FOUND) {
      return name;
    }
  }
  Fail("cannot replace it: every name tried for the old file was taken");
}

}  // namespace crcsmth
