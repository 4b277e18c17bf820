#include "host/replace_win32.h"

#include <windows.h>

#include "failure/failure.h"
#include "host/busy_win32.h"
#include "host/text_win32.h"

namespace crcsmth {
namespace {

// What a test asked the next ReplaceFileW to meet, or 0.
DWORD injected_error = 0;
bool injected_move = false;

bool CallReplaceFile(const std::wstring& target,
                     const std::wstring& replacement,
                     const std::wstring& backup) {
  if (injected_error != 0) {
    const DWORD error = injected_error;
    injected_error = 0;
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 || injected_move) {
      MoveFileExW(target.c_str(), backup.c_str(), 0);
    }
    SetLastError(error);
    return false;
  }
  return ReplaceFileW(target.c_str(), replacement.c_str(), backup.c_str(), 0,
                      nullptr, nullptr) != 0;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string OwnName(const std::wstring& path) {
  return Utf8FromWide(path.substr(path.find_last_of(L"\\/") + 1));
}

// Where ReplaceFileW could not move the new file in, the old one may be
// under the backup's name: it goes back, unless another file has taken its
// place meanwhile (another run's, which is then the file).
void PutBack(const std::wstring& target, const std::wstring& backup) {
  if (!Exists(backup)) return;
  if (RetryWhileBusy([&] {
        return MoveFileExW(backup.c_str(), target.c_str(),
                           MOVEFILE_WRITE_THROUGH) != 0;
      })) {
    return;
  }
  if (Exists(target)) {
    DeleteFileW(backup.c_str());
    return;
  }
  Fail("cannot replace it, nor move the old file back: it is beside it as " +
       OwnName(backup));
}

}  // namespace

unsigned long ReplaceExisting(const std::wstring& target,
                              const std::wstring& replacement,
                              const std::wstring& backup) {
  if (!CallReplaceFile(target, replacement, backup)) {
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
        error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
      PutBack(target, backup);
    }
    return error;
  }
  // The new file is in place; the old one is not needed any more.
  RetryWhileBusy([&] { return DeleteFileW(backup.c_str()) != 0; });
  return 0;
}

void FailNextReplacementFor(unsigned long error, bool moved) {
  injected_error = error;
  injected_move = moved;
}

}  // namespace crcsmth
