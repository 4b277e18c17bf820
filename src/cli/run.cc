#include "cli/run.h"

#include <cstdlib>
#include <new>
#include <string>

#include "cli/command_tail.h"
#include "cli/usage.h"
#include "failure/failure.h"
#include "host/console.h"
#include "picture/convert_picture.h"
#include "tracklist/track_edits.h"

namespace crcsmth {
namespace {

// The error trap, handling: shows the usage text and ends the run. A failure
// raised here is not caught again; it gives the fatal report instead.
[[noreturn]] void HandleFailure(ExitStatus status) {
  try {
    ShowUsage();
  } catch (const Failure& failure) {
    WriteStandardError("\r\n" + std::string(failure.what()) +
                       " while writing the usage text to standard output\r\n");
    if (StandardStreamsAreConsole()) {
      WriteStandardError("\r\nHit any key to return to system");
      WaitForKey();
      WriteStandardError("\r\n");
    }
    status = ExitStatus::kTaskFailed;
  }
  EndRun(status);
}

}  // namespace

void RunProgram(std::span<char* const> arguments) {
  // The error trap, armed: from here on every failure ends up below. Until a
  // task is named, a failure means the command line named none.
  ExitStatus failed_status = ExitStatus::kNoTask;
  try {
    const std::optional<std::string> typed = JoinArguments(arguments);
    if (!typed) {
      ShowUsage();
      EndRun(ExitStatus::kNoTask);
    }
    const Command command = SplitTail(CommandTail(*typed));
    failed_status = ExitStatus::kTaskFailed;
    if (command.option == "-C") {
      ConvertPicture(command.track_name);
    } else if (command.option == "-A") {
      AddTrack(command.track_name);
    } else if (command.option == "-R") {
      RemoveTrack(command.track_name);
    } else {
      failed_status = ExitStatus::kNoTask;
      ShowUsage();
      EndRun(ExitStatus::kNoTask);
    }
  } catch (const Failure&) {
    HandleFailure(failed_status);
  } catch (const std::bad_alloc&) {
    HandleFailure(failed_status);
  }
  EndRun(ExitStatus::kSuccess);
}

void EndRun(ExitStatus status) { std::exit(static_cast<int>(status)); }

}  // namespace crcsmth
