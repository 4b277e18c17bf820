#include "host/stops_win32.h"

#include <windows.h>

#include <atomic>

namespace crcsmth {
namespace {

// What the writer and the console's handler thread share, under `lock`.
SRWLOCK lock = SRWLOCK_INIT;
CONDITION_VARIABLE writes_done = CONDITION_VARIABLE_INIT;
int writes = 0;                    // writes in progress
DWORD held_stop = 0;               // the stop that came during one, or 0
bool ending = false;               // the process is about to end
std::atomic<bool> closing{false};  // the console window is being closed

// The exit status of a process that Ctrl-C or Ctrl-Break ended.
constexpr UINT kStoppedStatus = 0xC000013A;

}  // namespace

BOOL WINAPI OnConsoleStop(DWORD event) {
  AcquireSRWLockExclusive(&lock);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    if (writes > 0) {
      held_stop = kStoppedStatus;
      ReleaseSRWLockExclusive(&lock);
      return TRUE;
    }
    // The default handler ends the process; no write may begin first.
    ending = true;
    ReleaseSRWLockExclusive(&lock);
    return FALSE;
  }
  // A closed window, a logoff, a shutdown: the process ends when this
  // returns, or when Windows's time is up.
  closing = true;
  ending = true;
  while (writes > 0) {
    SleepConditionVariableSRW(&writes_done, &lock, INFINITE, 0);
  }
  ReleaseSRWLockExclusive(&lock);
  return FALSE;
}

namespace {

void InstallHandler() {
  static const bool installed = SetConsoleCtrlHandler(OnConsoleStop, TRUE) != 0;
  (void)installed;
}

}  // namespace

StopsHeld::StopsHeld() {
  InstallHandler();
  AcquireSRWLockExclusive(&lock);
  if (ending) {
    // The process is being ended; wait for that rather than begin a write.
    ReleaseSRWLockExclusive(&lock);
    Sleep(INFINITE);
  }
  ++writes;
  ReleaseSRWLockExclusive(&lock);
}

StopsHeld::~StopsHeld() {
  AcquireSRWLockExclusive(&lock);
  const DWORD stop = --writes == 0 ? held_stop : 0;
  WakeAllConditionVariable(&writes_done);
  ReleaseSRWLockExclusive(&lock);
  if (stop != 0) ExitProcess(stop);
}

bool ClosingDown() { return closing; }

}  // namespace crcsmth
