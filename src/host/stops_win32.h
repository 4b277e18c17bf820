#ifndef CRCSMTH_HOST_STOPS_WIN32_H_
#define CRCSMTH_HOST_STOPS_WIN32_H_

// The console's stops (Ctrl-C, Ctrl-Break, a closed console window) while a
// new file stands beside its target.

namespace crcsmth {

// Holds back Ctrl-C and Ctrl-Break while it lives, so that no run leaves a
// new file behind; one that came meanwhile ends the run once it goes, as it
// would have at once. When the console window is closed, which ends the
// process within a few seconds (five, by default), the write in progress
// goes on to its end, or fails and leaves the old file, before the process
// ends; no later one begins.
class StopsHeld {
 public:
  StopsHeld();
  ~StopsHeld();
  StopsHeld(const StopsHeld&) = delete;
  StopsHeld& operator=(const StopsHeld&) = delete;
};

// Whether the console window is being closed, so that a write in progress
// waits no longer for another program to let go of a file.
bool ClosingDown();

// The process's handler of the console's stops, which Windows calls on a
// thread of its own (see SetConsoleCtrlHandler) once a StopsHeld has been
// made: it returns TRUE for a stop it holds back, and FALSE, to let the
// default handler end the process, for one that comes while no write is
// in progress; for a closed window it first waits for the write to end.
int __stdcall OnConsoleStop(unsigned long event);

}  // namespace crcsmth

#endif  // CRCSMTH_HOST_STOPS_WIN32_H_
