#include "host/new_file_win32.h"

#include <vector>

#include "failure/failure.h"
#include "host/busy_win32.h"
#include "host/paths_win32.h"
#include "host/replace_win32.h"
#include "host/text_win32.h"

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

// What another run's replacement in flight gives: the busy errors, and a
// new file that could not take the name because another run's took it.
bool InFlight(DWORD error) {
  return PassesSoon(error) || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
         error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
}

// How long a replacement waits for other runs' replacements in all, as a
// run waits for another's lock on the list.
constexpr ULONGLONG kRaceWaitMilliseconds = 10000;

std::string OwnName(const std::wstring& path) {
  return Utf8FromWide(path.substr(path.find_last_of(L"\\/") + 1));
}

// Raises the Failure of a replacement that could not be made for `error`;
// where old files stand beside the target (`left`), it names them.
[[noreturn]] void FailLeaving(DWORD error,
                              const std::vector<std::wstring>& left) {
  if (left.empty()) FailBecause("replace it", error);
  Fail("cannot replace it, nor move the old file back: it is beside it as " +
       OwnName(left.back()));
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
  // Old files that this run moved aside and could not put back: each is
  // deleted once this run's file is in the target's place, and named where
  // it never gets there.
  std::vector<std::wstring> left;
  const ULONGLONG started = GetTickCount64();
  for (;;) {
    const std::wstring backup = FreeNameBeside(target, L"bak");
    bool backup_left = false;
    const DWORD error = ReplaceExisting(target, path_, backup, backup_left);
    if (backup_left) left.push_back(backup);
    if (error == 0) {
      path_.clear();
      for (const std::wstring& old : left) DeleteFileW(old.c_str());
      return;
    }
    const ULONGLONG waited = GetTickCount64() - started;
    // A target missing for longer than another run's replacement takes is
    // gone: the file takes its name as a new one.
    if (error == ERROR_FILE_NOT_FOUND && waited >= kBusyWaitMilliseconds &&
        left.empty()) {
      return RenameOver(target);
    }
    if (!InFlight(error) || waited >= kRaceWaitMilliseconds || ClosingDown()) {
      FailLeaving(error, left);
    }
    Sleep(kBusyPauseMilliseconds);
  }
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
