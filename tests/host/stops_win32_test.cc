// The console's stops while a new file stands beside its target. wine does
// not send a console's stops to a program (GenerateConsoleCtrlEvent fails
// there), so the handler that Windows would call is called here as Windows
// calls it, on a thread of its own. Each test runs in a process of its own,
// since a stop ends the process.
#include "host/stops_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace crcsmth {
namespace {

constexpr int kStoppedStatus = static_cast<int>(0xC000013A);

DWORD WINAPI Deliver(void* event) {
  return static_cast<DWORD>(
      OnConsoleStop(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(event))));
}

// Delivers `event` on a thread of its own; returns the thread.
HANDLE Send(DWORD event) {
  return CreateThread(nullptr, 0, Deliver,
                      reinterpret_cast<void*>(UINT_PTR{event}), 0, nullptr);
}

// What the thread's handler returned; waits for it.
DWORD Answer(HANDLE thread) {
  WaitForSingleObject(thread, INFINITE);
  DWORD answer = 2;
  GetExitCodeThread(thread, &answer);
  CloseHandle(thread);
  return answer;
}

// The run goes on to the end of the write, then ends as the stop would
// have ended it.
void StopDuringAWrite(DWORD event) {
  {
    const StopsHeld held;
    if (Answer(Send(event)) != TRUE) std::exit(3);
    std::fputs("the write goes on\n", stderr);
  }
  std::exit(4);  // the stop should have ended the run already
}

TEST(StopsTest, CtrlCDuringAWriteWaitsForItsEnd) {
  EXPECT_EXIT(StopDuringAWrite(CTRL_C_EVENT),
              ::testing::ExitedWithCode(kStoppedStatus), "the write goes on");
}

TEST(StopsTest, CtrlBreakDuringAWriteWaitsForItsEnd) {
  EXPECT_EXIT(StopDuringAWrite(CTRL_BREAK_EVENT),
              ::testing::ExitedWithCode(kStoppedStatus), "the write goes on");
}

// Outside a write, the default handler ends the run at once.
TEST(StopsTest, StopOutsideAWriteIsLeftToTheDefault) {
  EXPECT_EXIT(
      {
        { const StopsHeld held; }
        std::exit(Answer(Send(CTRL_BREAK_EVENT)) == FALSE ? 5 : 6);
      },
      ::testing::ExitedWithCode(5), "");
}

DWORD WINAPI BeginAWrite(void*) {
  const StopsHeld held;
  std::exit(7);  // no write may begin once the process is being ended
}

// Windows ends the process when the handler of a closed window returns:
// it returns once the write in progress is over, and no write begins after.
void CloseDuringAWrite() {
  HANDLE close;
  {
    const StopsHeld held;
    close = Send(CTRL_CLOSE_EVENT);
    if (WaitForSingleObject(close, 300) != WAIT_TIMEOUT) std::exit(8);
    if (!ClosingDown()) std::exit(9);
  }
  if (Answer(close) != FALSE) std::exit(10);
  const HANDLE writer =
      CreateThread(nullptr, 0, BeginAWrite, nullptr, 0, nullptr);
  if (WaitForSingleObject(writer, 300) != WAIT_TIMEOUT) std::exit(11);
  std::exit(12);
}

TEST(StopsTest, ClosedWindowLetsTheWriteEnd) {
  EXPECT_EXIT(CloseDuringAWrite(), ::testing::ExitedWithCode(12), "");
}

}  // namespace
}  // namespace crcsmth
