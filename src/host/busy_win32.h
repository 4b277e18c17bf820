#ifndef CRCSMTH_HOST_BUSY_WIN32_H_
#define CRCSMTH_HOST_BUSY_WIN32_H_

// Calls that meet a file another program holds for a moment.

#include <windows.h>

#include "host/stops_win32.h"

namespace crcsmth {

// Another program (an indexer, a virus scanner, another run) may hold a file
// for a moment; a call that meets it is tried again for about a second.
inline constexpr DWORD kBusyWaitMilliseconds = 1000;
inline constexpr DWORD kBusyPauseMilliseconds = 10;

inline bool IsBusy(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}

// Calls `call` until it succeeds, or fails for an error that `passing` does
// not take for a passing one, or the wait is over, or the console window is
// being closed. GetLastError() tells why it failed.
template <typename Call>
bool RetryWhileBusy(Call call, bool (*passing)(DWORD) = IsBusy) {
  for (DWORD waited = 0;; waited += kBusyPauseMilliseconds) {
    if (call()) return true;
    const DWORD error = GetLastError();
    if (!passing(error) || waited >= kBusyWaitMilliseconds || ClosingDown()) {
      SetLastError(error);
      return false;
    }
    Sleep(kBusyPauseMilliseconds);
  }
}

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_BUSY_WIN32_H_
