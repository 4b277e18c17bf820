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
int injected_times = 0;

bool CallReplaceFile(const std::wstring& target,
                     const std::wstring& replacement,
                     const std::wstring& backup) {
  if (injected_error != 0) {
    const DWORD error = injected_error;
    if (--injected_times == 0) injected_error = 0;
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

// Where ReplaceFileW could not move the new file in, the old one may be
// under the backup's name: it goes back, unless another file has taken its
// place meanwhile (another run's, or a look-alike); then it stays, and the
// result says so.
bool PutBack(const std::wstring& target, const std::wstring& backup) {
  if (!Exists(backup)) return true;
  return RetryWhileBusy([&] {
    return MoveFileExW(backup.c_str(), target.c_str(),
                       MOVEFILE_WRITE_THROUGH) != 0;
  });
}

}  // namespace

unsigned long ReplaceExisting(const std::wstring& target,
                              const std::wstring& replacement,
                              const std::wstring& backup, bool& backup_left) {
  backup_left = false;
  if (!CallReplaceFile(target, replacement, backup)) {
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
        error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
      backup_left = !PutBack(target, backup);
    }
    return error;
  }
  // The new file is in place; the old one is not needed any more.
  RetryWhileBusy([&] { return DeleteFileW(backup.c_str()) != 0; });
  return 0;
}

void FailNextReplacementFor(unsigned long error, bool moved, int times) {
  injected_error = error;
  injected_move = moved;
  injected_times = times;
}

}  // namespace crcsmth
