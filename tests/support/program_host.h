#ifndef CRCSMTH_TESTS_SUPPORT_PROGRAM_HOST_H_
#define CRCSMTH_TESTS_SUPPORT_PROGRAM_HOST_H_

// The two halves of a run of the program, which each host's
// program_<host>.cc gives; program.cc builds the rest of program.h on them.

#include <cstdint>
#include <string>
#include <vector>

#include "support/program.h"

namespace crcsmth::testing {

// A run that has been started and not yet waited for.
struct StartedRun {
  std::intptr_t process;  // the host's own number or handle of the child
  std::intptr_t out;      // the read end of its stdout pipe, or -1 for none
  std::intptr_t err;      // the read end of its stderr pipe
};

StartedRun StartRun(const std::vector<std::string>& arguments,
                    const RunOptions& options);

// Waits for the run to end and collects what it wrote.
RunResult FinishRun(const StartedRun& run);

}  // namespace crcsmth::testing

#endif  // CRCSMTH_TESTS_SUPPORT_PROGRAM_HOST_H_
