/*
 * Builds whole runs of the program out of the host's StartRun and FinishRun, and adds helpers for
 * file ownership and the usage text. Each started run is finished exactly once, which also gives
 * back its pipes.
 */
#include "support/program.h"

#include <filesystem>

#include "support/files.h"
#include "support/program_host.h"

namespace crcsmth::testing {

RunResult RunCrcsmth(const std::vector<std::string>& arguments,
                     const RunOptions& options) {
  return FinishRun(StartRun(arguments, options));
}

std::vector<RunResult> RunCrcsmthTogether(
    const std::vector<std::vector<std::string>>& runs,
    const RunOptions& options) {
  std::vector<StartedRun> started;
  for (const std::vector<std::string>& arguments : runs) {
    // All runs start before the first is waited for, so they can overlap.
    started.push_back(StartRun(arguments, options));
  }
  std::vector<RunResult> results;
  // Finishing in starting order keeps results[i] the result of runs[i], whichever ends first.
  for (const StartedRun& run : started) results.push_back(FinishRun(run));
  return results;
}

void GiveTreeToUnprivilegedUser(const std::filesystem::path& root) {
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::recursive_directory_iterator(root)) {
    GiveToUnprivilegedUser(entry.path());
  }
  // The iterator yields what lies below `root` but not `root` itself.
  GiveToUnprivilegedUser(root);
}

std::string UsageText() {
  return ReadBytes(std::filesystem::path(CRCSMTH_TEST_DATA) / "crcsmth" /
                   "data" / "usage.golden");
}

}  // namespace crcsmth::testing
