#ifndef CRCSMTH_CRCSMTH_RUN_H_
#define CRCSMTH_CRCSMTH_RUN_H_

#include "host/process.h"

namespace crcsmth {

enum class ExitStatus {
  kSuccess = 0,     // the task ran and succeeded
  kTaskFailed = 1,  // a failure ended the run, or the fatal report was given
  kNoTask = 2,      // the command line names no task
};

// Runs the program for its arguments: arms the error trap, takes the command
// tail, runs the one task it names or shows the usage text, and ends the
// process through EndRun. A task named by a command line that held a
// character without a byte of its own fails before it touches anything.
[[noreturn]] void RunProgram(const CommandArguments& arguments);

// Ends the process with `status`. Every run ends here.
[[noreturn]] void EndRun(ExitStatus status);

}  // namespace crcsmth

#endif  // CRCSMTH_CRCSMTH_RUN_H_
